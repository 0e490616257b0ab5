/*
 * Launches the vtsk command-line program as a child process for the tests and reads back what it
 * left behind. SandboxEnvironment builds the list that every launcher passes as the child's entire
 * environment. StartVtsk spawns with standard input from /dev/null and output and error written to
 * files. StartVtskOnTerminal forks the child onto a pseudo-terminal instead. RunVtsk joins
 * StartVtsk, waitpid and ReadFile over a temporary folder, and the small file helpers let tests
 * prepare and inspect sandbox files.
 */
#include "tests/app/cli_process.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vtsk::cli_test {

std::vector<std::string> SandboxEnvironment(const std::string& sandbox) {
  // PATH is fixed, and TZ is the only variable carried over from the test's own environment, so
  // the child computes local dates in the same zone as the test's localtime_r calls.
  std::vector<std::string> env = {"HOME=" + sandbox, "XDG_CONFIG_HOME=" + sandbox + "/config",
                                  "XDG_DATA_HOME=" + sandbox + "/share", "LANG=C",
                                  "PATH=/usr/bin:/bin"};
  if (const char* tz = std::getenv("TZ")) env.push_back(std::string("TZ=") + tz);
  return env;
}

int StartVtsk(const std::vector<std::string>& args, const std::vector<std::string>& env,
              const std::string& out_file, const std::string& err_file,
              const std::string& program_path) {
  // posix_spawn takes non-const char pointers, so argv and envp point into local copies that stay
  // alive until the spawn call has returned.
  std::vector<char*> argv;
  std::string program = program_path;
  argv.push_back(program.data());
  std::vector<std::string> args_copy = args;
  for (std::string& a : args_copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_copy = env;
  std::vector<char*> envp;
  for (std::string& e : env_copy) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is /dev/null, so a child that tried to read input would get end of file at once
  // instead of waiting on the test runner's terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  // A failed spawn returns -1, which RunVtsk checks before waiting.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int StartVtskOnTerminal(const std::vector<std::string>& args,
                        const std::vector<std::string>& env, int* terminal) {
  std::vector<std::string> words = {VTSK_CLI_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_copy = env;
  std::vector<char*> envp;
  for (std::string& e : env_copy) envp.push_back(e.data());
  envp.push_back(nullptr);
  // forkpty gives the child a new session whose controlling terminal is the pseudo-terminal, and
  // stores the controlling end in *terminal; on failure it returns -1 to the caller.
  const pid_t pid = forkpty(terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    execve(argv[0], argv.data(), envp.data());
    // _exit rather than exit, so the forked copy of the test process runs no atexit handlers and
    // flushes none of the buffers it inherited; 127 marks a failed execve.
    _exit(127);
  }
  return pid;
}

ProcessResult RunVtsk(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  TempFolder outputs;
  ProcessResult result;
  const int pid = StartVtsk(args, env, outputs / "out", outputs / "err");
  // With no child, exit_code stays -1 and both outputs stay empty.
  if (pid < 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal leaves exit_code at -1.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  // The files are read only after waitpid, when the child has finished writing them.
  result.out = ReadFile(outputs / "out");
  result.err = ReadFile(outputs / "err");
  return result;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // A file that cannot be opened gives an empty string.
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text, bool executable) {
  // The temporary stream is flushed and closed at the end of this statement, before chmod runs.
  std::ofstream(path, std::ios::binary) << text;
  if (executable) chmod(path.c_str(), 0755);
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace vtsk::cli_test
