// The application manifest: read back from kavplugin.exe's resources (type 24, id 1) and seen at
// work in this program, which carries the same one: the common controls of version 6, DPI
// awareness, and the ANSI code page kept.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "ui/win32/library_function.h"
#include "win32/checks.h"

namespace kav::win32checks {

namespace {

using ui::win32::LibraryFunction;

// Gives an empty string both when the file can't be loaded and when it has no such resource, so
// one test for emptiness covers either failure.
std::string ManifestOf(const std::string& executable) {
  // Mapped as data only: no code of the executable runs and its imports are not resolved.
  HMODULE image = LoadLibraryExA(executable.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!image) return {};
  std::string text;
  if (HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
    HGLOBAL loaded = LoadResource(image, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    // The bytes lie inside the mapped image, so they are copied before FreeLibrary. The length
    // comes from SizeofResource because resource data need not end in a zero.
    if (bytes) text.assign(static_cast<const char*>(bytes), SizeofResource(image, found));
  }
  FreeLibrary(image);
  return text;
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// Entries are sought as literal text, not parsed as XML: another attribute order or spacing in the
// manifest fails a check even if the meaning is the same.
void CheckManifest(const std::string& plugin) {
  const std::string manifest = ManifestOf(plugin);
  Check(!manifest.empty(), "kavplugin.exe carries a manifest (type 24, id 1)");
  struct Entry {
    const char* text;
    const char* what;
  };
  const Entry entries[] = {
      {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
       "common controls version 6"},
      {"publicKeyToken=\"6595b64144ccf1df\"", "the common controls' public key token"},
      {"<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>",
       "system-aware DPI for systems before per-monitor version 2"},
      {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
       "PerMonitorV2, System</dpiAwareness>",
       "per-monitor DPI awareness version 2, else system-aware"},
      {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "supported: Windows Vista"},
      {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "supported: Windows 7"},
      {"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "supported: Windows 8"},
      {"{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "supported: Windows 8.1"},
      {"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "supported: Windows 10 and 11"},
      {"level=\"asInvoker\"", "runs with the caller's rights"},
  };
  for (const Entry& e : entries) Check(Holds(manifest, e.text), std::string("manifest: ") + e.what);
  // An empty text would pass this one too, so it counts only together with the first check above.
  Check(!Holds(manifest, "<activeCodePage"), "manifest: no active code page (the ANSI one stays)");
}

void CheckManifestAtWork() {
  // The controls are those of version 6, from their side-by-side assembly (Wine's copy reports
  // the version number of the older one).
  char path[MAX_PATH] = {};
  // GetModuleHandleA finds only a library already loaded. Without one it gives null, and
  // GetModuleFileNameA then names this program itself, so the check below fails and prints that
  // path.
  GetModuleFileNameA(GetModuleHandleA("comctl32.dll"), path, MAX_PATH);
  std::string folder = path;
  // The case of the path can vary, so it is lowered first; the unsigned char cast keeps bytes
  // above 127 valid for tolower.
  for (char& c : folder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Check(Holds(folder, "microsoft.windows.common-controls_6595b64144ccf1df_6."),
        "common controls of version 6 loaded (" + std::string(path) + ")");

  // Per-monitor DPI awareness where the system knows it.
  using ThreadContext = HANDLE(WINAPI*)();
  using Awareness = int(WINAPI*)(HANDLE);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  // Both functions are looked up at run time, so the program also starts on systems whose user32
  // lacks them; the check is then skipped.
  const auto threadContext = LibraryFunction<ThreadContext>(user32, "GetThreadDpiAwarenessContext");
  const auto awareness = LibraryFunction<Awareness>(user32, "GetAwarenessFromDpiAwarenessContext");
  if (threadContext && awareness) {
    // The values are 0 for unaware, 1 for system-aware and 2 for per-monitor, whichever
    // per-monitor version is in force.
    const int a = awareness(threadContext());
    CheckEqual(a, 2, "per-monitor DPI aware");
  }
  Check(GetACP() != CP_UTF8, "the ANSI code page is not UTF-8");
}

}  // namespace kav::win32checks
