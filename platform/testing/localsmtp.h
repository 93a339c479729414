/*
 * Runs a Python mail server as a child process and lets a test inspect what it received. Two pipes
 * tie the processes together: the child reports its port on standard output, and the parent ends
 * it by closing its standard input. Mails travel through numbered files in the scratch folder,
 * which the reading methods open anew on each call. Construction waits for the port, so a test can
 * connect as soon as it has seen a nonzero one.
 */
#pragma once
// A local SMTP server for tests: Debian's aiosmtpd, started on 127.0.0.1 at a port the system
// picks, for the lifetime of the object (and never longer than two minutes). Each mail it takes
// is kept in a scratch folder: its envelope, its raw text, its decoded headers and its decoded
// body. Recipients whose address begins with "refuse" are refused with 550.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kb::platform::testing {

// The script's file names and its "PORT" line are a contract with the C++ readers below. For each
// mail the body file is created last and the 250 reply follows it, so a client that has seen the
// acceptance finds all four files complete. Reading zero bytes from standard input means the
// parent closed its pipe, which ends the server; the 120-second wait covers a parent that never
// does.
inline constexpr char kLocalSmtpScript[] = R"PY(
import asyncio, os, sys
from email import message_from_bytes
from email.header import decode_header, make_header
from aiosmtpd.smtp import SMTP

out = sys.argv[1]
count = 0

class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith('refuse'):
            return '550 5.1.1 No such user here'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        global count
        count += 1
        base = os.path.join(out, str(count))
        raw = envelope.original_content
        message = message_from_bytes(raw)
        with open(base + '.envelope', 'w') as f:
            f.write(envelope.mail_from + '\n' + ''.join(r + '\n' for r in envelope.rcpt_tos))
        with open(base + '.raw', 'wb') as f:
            f.write(raw)
        with open(base + '.headers', 'wb') as f:
            for name, value in message.items():
                text = str(make_header(decode_header(value))).replace('\r', '').replace('\n', '')
                f.write(name.encode('ascii') + b': ' + text.encode('cp1252', 'replace') + b'\n')
        with open(base + '.body', 'wb') as f:
            f.write(message.get_payload(decode=True) or b'')
        return '250 Message accepted'

async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(Handler(), hostname='localhost'), '127.0.0.1', 0)
    print('PORT', server.sockets[0].getsockname()[1], flush=True)
    closed = asyncio.Event()
    def on_input():
        if not os.read(0, 4096):
            loop.remove_reader(0)
            closed.set()
    loop.add_reader(0, on_input)
    try:
        await asyncio.wait_for(closed.wait(), 120)
    except asyncio.TimeoutError:
        pass
    server.close()

asyncio.run(main())
)PY";

class LocalSmtpServer {
 public:
  LocalSmtpServer() {
    // Process id plus a per-process counter keeps servers in parallel test processes, or several
    // in one test, out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("kb_smtp_" + std::to_string(::getpid()) + "_" +
                                                        std::to_string(Counter()++));
    // Process ids are reused, so a folder left by an earlier run could otherwise add its mails to
    // the count.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    int input[2];
    int output[2];
    // Failing here leaves the port at 0 and the other fields at their "none" values, which the
    // destructor accepts.
    if (::pipe(input) != 0) return;
    if (::pipe(output) != 0) {
      ::close(input[0]);
      ::close(input[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    // The child must not keep its own copy of the write end, or its standard input would not reach
    // end of file when the parent closes.
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const std::string folder = folder_.string();
    char python[] = "/usr/bin/python3";
    char dashC[] = "-c";
    // posix_spawn takes pointers to non-const characters, hence these local writable copies; they
    // need to live only until the call returns.
    std::string script = kLocalSmtpScript;
    std::string folderArgument = folder;
    char* arguments[] = {python, dashC, script.data(), folderArgument.data(), nullptr};
    // The call returns an error number and may leave the pid unspecified on failure, so -1 is set
    // explicitly.
    if (posix_spawn(&pid_, python, &actions, nullptr, arguments, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    toServer_ = input[1];
    fromServer_ = output[0];
    // Blocks until the child has announced its port, has closed its output or 30 seconds are over.
    if (pid_ > 0) port_ = ReadPort();
  }

  ~LocalSmtpServer() {
    // Closing this pipe is the stop signal, so it must come before the wait below.
    if (toServer_ >= 0) ::close(toServer_);
    if (fromServer_ >= 0) ::close(fromServer_);
    if (pid_ > 0) {
      int status = 0;
      bool ended = false;
      // Allows 100 rounds of 20 ms, about two seconds, for an orderly exit.
      for (int i = 0; i < 100 && !ended; ++i) {
        ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      // A child that is still running is killed and then reaped with a blocking wait, so no zombie
      // remains.
      if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  LocalSmtpServer(const LocalSmtpServer&) = delete;
  LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

  // The port it listens on, 0 when it did not start.
  int port() const { return port_; }

  // How many mails it has taken.
  int MailCount() const {
    // Counts upward from 1 to the first gap: with 1.body and 2.body present and 3.body absent, the
    // result is 2.
    int count = 0;
    while (std::filesystem::exists(folder_ / (std::to_string(count + 1) + ".body"))) ++count;
    return count;
  }

  // Parts of mail `number` (from 1): "envelope" (sender, then each recipient, one a line),
  // "raw", "headers" (one "Name: decoded value" a line) or "body" (decoded).
  std::string Part(int number, const std::string& part) const {
    // A file that does not exist reads as an empty string, the same as an empty part.
    std::ifstream in(folder_ / (std::to_string(number) + "." + part), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The decoded value of a header of mail `number`; empty when absent.
  std::string Header(int number, const std::string& name) const {
    const std::string headers = Part(number, "headers");
    const std::string key = name + ": ";
    // Compares only at line starts, so a name inside a value does not match; case counts, and the
    // first of repeated headers wins. For "Subject: Hi" the key has 9 characters and the line ends
    // at 11, leaving 2 for "Hi".
    size_t start = 0;
    while (start < headers.size()) {
      size_t end = headers.find('\n', start);
      if (end == std::string::npos) end = headers.size();
      if (headers.compare(start, key.size(), key) == 0) return headers.substr(start + key.size(), end - start - key.size());
      start = end + 1;
    }
    return {};
  }

  // A port on 127.0.0.1 where nothing listens.
  static int ClosedPort() {
    // Binding to port 0 makes the system choose a free port, which getsockname then reveals. The
    // socket never listens and is closed before returning; 0 means that binding or the query
    // failed.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    ::close(probe);
    return port;
  }

 private:
  static int& Counter() {
    static int counter = 0;
    return counter;
  }

  // Collects the child's first output line: "PORT 2525" gives 2525, and a line without that prefix
  // gives 0.
  int ReadPort() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{fromServer_, POLLIN, 0};
      // The short poll lets the loop check its deadline even while the child stays silent.
      if (::poll(&ready, 1, 200) <= 0) continue;
      char c = 0;
      // End of file here means the child exited or closed its output before completing the line.
      if (::read(fromServer_, &c, 1) != 1) return 0;
      if (c == '\n') break;
      line += c;
    }
    return line.rfind("PORT ", 0) == 0 ? std::atoi(line.c_str() + 5) : 0;
  }

  std::filesystem::path folder_;
  // Stays -1 when no child runs, so the destructor neither waits nor kills.
  pid_t pid_ = -1;
  int toServer_ = -1;
  int fromServer_ = -1;
  int port_ = 0;
};

}  // namespace kb::platform::testing
