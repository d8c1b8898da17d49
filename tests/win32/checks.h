// The few helpers of the Windows checks program: checks are counted, failures printed.
#pragma once

#include <cstdio>
#include <string>

namespace kav::win32checks {

inline int passed = 0;
inline int failed = 0;

inline void Check(bool ok, const std::string& what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what.c_str());
  }
}

template <class A, class B>
void CheckEqual(const A& actual, const B& expected, const std::string& what) {
  const bool ok = static_cast<long long>(actual) == static_cast<long long>(expected);
  Check(ok, what);
  if (!ok)
    std::printf("  got %lld, expected %lld\n", static_cast<long long>(actual),
                static_cast<long long>(expected));
}

// The file layer on Windows (platform_checks.cpp).
void CheckPlatform();
// The manifest read back from kavplugin.exe (its Windows path), and at work in this program.
void CheckManifest(const std::string& plugin);
void CheckManifestAtWork();
// kavplugin.exe (its Windows path) owned by a stand-in for the game's window (owner_checks.cpp).
void CheckGameWindowOwner(const std::string& plugin);

}  // namespace kav::win32checks
