/*
 * Lists serial devices from the device folder and sysfs, finds the group behind a device and sorts
 * errno values into causes. Nothing is cached, so each call shows the system as it is at that
 * moment. File system errors shorten or empty a result instead of throwing.
 */
#include "platform/serial/DeviceInfo.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>

#include "platform/text/Text.h"

namespace platform::serial {

namespace {

namespace fsys = std::filesystem;

// An empty prefix matches every entry. A folder that cannot be opened sets ec, so the loop never
// starts and the list is empty.
std::vector<std::string> listMatching(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  std::error_code ec;
  for (fsys::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(it->path().string());
  }
  // Directories come in no fixed order. The sort is by text, so ttyUSB10 stands before ttyUSB2.
  std::sort(found.begin(), found.end());
  return found;
}

// The kernel keeps a node for every on-board port its driver could serve,
// hardware or not. A port with hardware has a device behind its class
// entry, and where the serial core tells the chip ("type"), 0 means none.
bool hasHardware(const std::string& sysFolder, const std::string& name) {
  const fsys::path entry = fsys::path(sysFolder) / "class/tty" / name;
  std::error_code ec;
  if (!fsys::exists(entry / "device", ec)) return false;
  std::ifstream type(entry / "type");
  if (!type) return true;
  int chip = 0;
  return (type >> chip) && chip != 0;
}

}  // namespace

// Links are not resolved, so an adapter with a by-id name is listed again under its ttyUSB or
// ttyACM name.
std::vector<std::string> presentDevices(const std::string& devFolder, const std::string& sysFolder) {
  std::vector<std::string> devices = listMatching(devFolder + "/serial/by-id", "");
  for (const char* prefix : {"ttyUSB", "ttyACM"}) {
    const auto more = listMatching(devFolder, prefix);
    devices.insert(devices.end(), more.begin(), more.end());
  }
  for (const char* prefix : {"ttyS", "ttyAMA"}) {
    for (const std::string& device : listMatching(devFolder, prefix))
      if (hasHardware(sysFolder, fsys::path(device).filename().string())) devices.push_back(device);
  }
  return devices;
}

std::string deviceGroup(const std::string& device) {
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0) {
    const std::string folder = fsys::path(device).parent_path().string();
    // A bare file name has no parent path and gives an empty result here.
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0) return {};
  }
  // The name is copied into the result at once, as a later getgrgid() may overwrite its storage. A
  // group without an entry is given by its number.
  if (const group* g = ::getgrgid(st.st_gid)) return g->gr_name;
  return platform::text::format("%u", static_cast<unsigned>(st.st_gid));
}

OpenCause openCause(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return OpenCause::NoDevice;
    case EACCES:
    case EPERM:
      return OpenCause::NoPermission;
    case EBUSY:
      return OpenCause::Busy;
    // The error of terminal calls on a file that is no terminal.
    case ENOTTY:
      return OpenCause::NotSerial;
    default:
      return OpenCause::Other;
  }
}

// ENXIO and ENODEV are also NoDevice in openCause(), while EIO and EBADF count as Other there.
bool deviceGone(int error) { return error == EIO || error == ENXIO || error == ENODEV || error == EBADF; }

}  // namespace platform::serial
