// Functions looked up in a system library at run time, for parts of the system that an older or
// smaller Windows may lack.
#pragma once

#include <windows.h>

namespace kav::ui::win32 {

template <class Function>
Function LibraryFunction(HMODULE library, const char* name) {
  if (!library) return nullptr;
  // Through the generic function pointer type, the conversion every Windows program makes.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace kav::ui::win32
