#pragma once
// One folder shared by a samba server of the test's own (smbd, run as root
// with a configuration of its own, on a free port of loopback) and mounted
// through smbnetfs, as a machine reaches an SMB share through a FUSE client;
// for tests. Everything it starts goes with the object, also when a test
// fails.
#include <signal.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include "test_sshfs.hpp"

namespace kelp::testing {

// A fresh folder of the test's own where the samba server's unix sockets
// ("<folder>/state/msg.sock/<process>", and its others) fit in a socket's
// path: under the system's temporary directory, else under /tmp. Under a
// long TMPDIR the server would not start, and every test would skip.
inline std::filesystem::path socket_temp_dir(const std::string& prefix) {
  const std::filesystem::path tmp = std::filesystem::temp_directory_path();
  const bool fits = (tmp / prefix).string().size() + 7 + 40 < sizeof(sockaddr_un::sun_path);  // "-XXXXXX", sockets
  return make_temp_dir(prefix, fits ? tmp : std::filesystem::path("/tmp"));
}

class SmbnetfsShare {
 public:
  // clients: how many mounts of the share, each its own client of the
  // server (as two machines, or two programs on one). settings: lines of
  // the share's own section ("force user = nobody\n"), beside the share's
  // path and write access.
  explicit SmbnetfsShare(int clients = 1, std::string settings = {})
      : base_(socket_temp_dir("kelp-smb")), settings_(std::move(settings)), clients_(clients) {
    start();
  }
  ~SmbnetfsShare() {
    for (int k = 0; k < mounted_; ++k) {
      const std::string at = (base_ / mount_dir(k)).string();
      if (run_program({fusermount_, "-u", at}, log()) != 0) run_program({fusermount_, "-u", "-z", at}, log());
    }
    if (smbd_ > 0 && ::kill(smbd_, SIGTERM) == 0) wait_for(smbd_);
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  SmbnetfsShare(const SmbnetfsShare&) = delete;
  SmbnetfsShare& operator=(const SmbnetfsShare&) = delete;

  // Why there is no mount; "" when it is there.
  const std::string& why_not() const { return why_not_; }
  // The shared folder on the server's own disk, and as the mount shows it
  // (smbnetfs names a server by its address and port).
  std::filesystem::path served() const { return base_ / "share"; }
  std::filesystem::path mount(int k = 0) const {
    return base_ / mount_dir(k) / ("127.0.0.1:" + std::to_string(port_)) / "share";
  }
  // The files some client holds open, as the server lists them
  // (smbstatus -L); "" where it cannot tell.
  std::string open_files() const {
    const std::string smbstatus = program_path("smbstatus");
    if (smbstatus.empty()) return {};
    const std::string listed = file("open-files");
    run_program({"/bin/sh", "-c", "'" + smbstatus + "' -L -s '" + file("smb.conf") + "' >'" + listed + "' 2>&1"}, log());
    return slurp(listed);
  }

 private:
  static std::string mount_dir(int k) { return k == 0 ? "mnt" : "mnt" + std::to_string(k); }
  std::string log() const { return (base_ / "log").string(); }
  std::string file(const std::string& name) const { return (base_ / name).string(); }
  bool fail(const std::string& why) {
    std::ifstream in(log());
    why_not_ = why + std::string(std::istreambuf_iterator<char>(in), {});
    return false;
  }

  bool start() {
    if (::geteuid() != 0) return fail("needs root: the samba server of the test runs as root");
    const std::string smbd = program_path("smbd");
    const std::string pdbedit = program_path("pdbedit");
    const std::string smbnetfs = program_path("smbnetfs");
    fusermount_ = program_path("fusermount3").empty() ? program_path("fusermount") : program_path("fusermount3");
    if (smbd.empty() || pdbedit.empty()) return fail("samba is not installed");
    if (smbnetfs.empty() || fusermount_.empty()) return fail("smbnetfs is not installed");
    if (::access("/dev/fuse", F_OK) != 0) return fail("/dev/fuse is missing");
    for (const char* dir : {"share", "private", "state", "home", "home/.smb"}) {
      std::filesystem::create_directory(base_ / dir);
    }
    // A share's settings may have the server work in it as another user,
    // who must reach it; what the server keeps stays its own.
    std::filesystem::permissions(base_, std::filesystem::perms(0711));
    std::filesystem::permissions(base_ / "private", std::filesystem::perms(0700));
    std::filesystem::permissions(base_ / "state", std::filesystem::perms(0700));
    const int probe = listen_on_loopback(port_);
    if (probe < 0) return fail("no free port on loopback");
    ::close(probe);
    // Every place the server writes lies in the test's own folder.
    const std::string conf = file("smb.conf");
    std::ofstream(conf) << "[global]\n  smb ports = " << port_ << "\n  interfaces = 127.0.0.1\n"
                        << "  bind interfaces only = yes\n  disable netbios = yes\n  server min protocol = SMB2\n"
                        << "  private dir = " << file("private") << "\n  passdb backend = tdbsam:"
                        << file("private/passdb.tdb") << "\n  log file = " << file("smbd.log") << '\n'
                        << "  lock directory = " << file("state") << "\n  state directory = " << file("state")
                        << "\n  cache directory = " << file("state") << "\n  pid directory = " << file("state")
                        << "\n  ncalrpc dir = " << file("state") << "\n  usershare path =\n"
                        << "  load printers = no\n  printing = bsd\n  printcap name = /dev/null\n"
                        << "[share]\n  path = " << served().string() << "\n  read only = no\n" << settings_;
    // The mount logs in as root, with a password of the test's.
    if (run_program({"/bin/sh", "-c", "printf 'kelp-test\\nkelp-test\\n' | '" + pdbedit + "' -s '" + conf +
                                          "' -a -u root -t"},
                    log()) != 0) {
      return fail("pdbedit cannot add the share's user: ");
    }
    // In a process group of its own: a server that ends signals its group.
    smbd_ = start_child([&] {
      ::setpgid(0, 0);
      const int out = ::open(log().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      ::dup2(out, 1), ::dup2(out, 2);
      ::execl(smbd.c_str(), smbd.c_str(), "--foreground", "--no-process-group", "-s", conf.c_str(), nullptr);
      return 127;
    });
    bool up = false;
    for (int k = 0; k < 200 && !up; ++k) {
      if (::waitpid(smbd_, nullptr, WNOHANG) == smbd_) return smbd_ = 0, fail("smbd cannot be started: ");
      const int fd = connect_to_loopback(port_);
      if ((up = fd >= 0)) ::close(fd);
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!up) return fail("smbd cannot be started: ");
    // smbnetfs reads a password only from a file no one else may read, and
    // libsmbclient its settings from the home folder it is given.
    std::ofstream(file("home/.smb/smbnetfs.conf")) << "auth \"root\" \"kelp-test\"\nsmb_query_browsers false\n";
    std::filesystem::permissions(file("home/.smb/smbnetfs.conf"), std::filesystem::perms(0600));
    std::ofstream(file("home/.smb/smb.conf")) << "[global]\n  client min protocol = SMB2\n";
    for (int m = 0; m < clients_; ++m) {
      std::filesystem::create_directory(base_ / mount_dir(m));
      if (run_program({"/usr/bin/env", "HOME=" + file("home"), smbnetfs, file(mount_dir(m)), "-o",
                       "config=" + file("home/.smb/smbnetfs.conf")},
                      log()) != 0) {
        return fail("smbnetfs cannot mount: ");
      }
      ++mounted_;
      // The share shows once smbnetfs has reached the server.
      bool shown = false;
      for (int k = 0; k < 200 && !shown; ++k) {
        struct stat st {};
        shown = ::stat(mount(m).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!shown) return fail("the share does not show through smbnetfs: ");
    }
    return true;
  }

  std::filesystem::path base_;
  std::string settings_;
  std::string why_not_;
  std::string fusermount_;
  int port_ = 0;
  pid_t smbd_ = 0;
  int clients_ = 1;
  int mounted_ = 0;
};

}  // namespace kelp::testing
