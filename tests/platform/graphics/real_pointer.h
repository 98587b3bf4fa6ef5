#pragma once
// Test support for gestures with the X server's own pointer, moved and pressed by xdotool, so
// that the events reach a window the way a person's hand sends them (X11 only).

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace qm::test {

// Runs xdotool with `args` (commands one after the other, in one process, so that a whole
// gesture reaches the server in order), calling `pump(seconds)` to take the window's events while
// it runs.
template <typename Pump>
void RunXdotool(std::vector<std::string> args, Pump pump) {
  std::vector<char*> argv{const_cast<char*>("xdotool")};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  ASSERT_EQ(0, posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ));
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) pump(0.01);
}

// Moves the real pointer to (x, y) in `window`'s pixels, then presses (+1), releases (-1) or
// neither (0) the first button. `pump(seconds)` takes the window's events while xdotool runs and
// for a tenth of a second after.
template <typename Pump>
void MoveRealPointer(void* window, long x, long y, int button, Pump pump) {
  std::vector<std::string> args{"mousemove", "--window", std::to_string(reinterpret_cast<uintptr_t>(window)),
                                std::to_string(x), std::to_string(y)};
  if (button > 0) args.push_back("mousedown"), args.push_back("1");
  if (button < 0) args.push_back("mouseup"), args.push_back("1");
  RunXdotool(std::move(args), pump);
  pump(0.1);
}

}  // namespace qm::test
