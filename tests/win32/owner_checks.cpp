// The game's window as the owner of the tool's window: a stand-in for the emulator window that
// shows the game's booking program, and kavplugin.exe started as the game starts it.
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/process.h"
#include "win32/checks.h"

namespace kav::win32checks {

namespace {

// Runs this thread's messages while waiting: the plugin disables and enables its owner, and the
// owner lives on this thread.
void PumpFor(DWORD milliseconds, HANDLE process, bool (*done)(void*), void* state) {
  // The unsigned difference stays right even if the tick count wraps to zero during the wait.
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    // Tested before each wait, so a condition that already holds costs no delay. A timeout is not
    // reported; callers look at what the state holds afterwards.
    if (done(state)) return;
    // Wakes for a message, the end of the process or after 50 ms. The short limit is needed
    // because a window opening in another process signals nothing here.
    MsgWaitForMultipleObjects(process ? 1 : 0, process ? &process : nullptr, FALSE, 50,
                              QS_ALLINPUT);
    MSG message;
    // The queue is emptied on every turn, since the wait above does not wake again for messages it
    // has already reported.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

struct Wait {
  HWND window = nullptr;
  HANDLE process = nullptr;
};

bool RankletShown(void* state) {
  auto* w = static_cast<Wait*>(state);
  w->window = FindWindowA(nullptr, "KAV Ranklet 1.98");
  return w->window != nullptr && IsWindowVisible(w->window);
}

// A timeout of zero only polls, so the message loop is never held up here.
bool ProcessEnded(void* state) {
  return WaitForSingleObject(static_cast<Wait*>(state)->process, 0) == WAIT_OBJECT_0;
}

}  // namespace

void CheckGameWindowOwner(const std::string& plugin) {
  HWND game = CreateWindowExA(0, "STATIC", "DOSBox 0.74, Cpu speed: 3000 cycles, Program: KAVBOOK",
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  // A game folder with the shared data folder beside it, where the exit save writes.
  const std::string top = std::string(base) + "kav-owner-" + std::to_string(GetCurrentProcessId());
  const std::string folder = top + "\\game";
  CreateDirectoryA(top.c_str(), nullptr);
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((top + "\\data").c_str(), nullptr);
  // A running game's folder: the plugin refuses any other.
  CloseHandle(CreateFileA((folder + "\\circdb.dat").c_str(), GENERIC_WRITE, 0, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  SetEnvironmentVariableA("KAV_GAME_PROGRAMS", "KAVBOOK,KAVPRINT,KAVMATCH");

  std::string commandLine = "kavplugin.exe .\\plugins KAVRNKLT 1";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessA(plugin.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                      0, nullptr, folder.c_str(), &startup, &process);
  Check(started, "the plugin starts");
  if (!started) {
    DestroyWindow(game);
    return;
  }
  Wait wait{nullptr, process.hProcess};
  PumpFor(30000, process.hProcess, &RankletShown, &wait);
  Check(wait.window != nullptr, "the Ranklet's window opens");
  if (wait.window) {
    Check(GetWindow(wait.window, GW_OWNER) == game, "the game's window owns the Ranklet's window");
    Check(!IsWindowEnabled(game), "the game's window is disabled while the Ranklet runs");
    PostMessageA(wait.window, WM_CLOSE, 0, 0);
  }
  PumpFor(30000, process.hProcess, &ProcessEnded, &wait);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CheckEqual(exitCode, 0, "the plugin ends with exit code 0");
  Check(IsWindowEnabled(game), "the game's window is enabled again");
  if (!ProcessEnded(&wait)) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  DestroyWindow(game);
  SetEnvironmentVariableA("KAV_GAME_PROGRAMS", nullptr);
  std::error_code ec;
  std::filesystem::remove_all(platform::PathFromBytes(top), ec);
}

}  // namespace kav::win32checks
