// Opening a library at run time: dlopen, the functions by name, and one log line on the outcome.
#include "platform/shared_library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "platform/platform_log.h"

namespace tavrin {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
  // Every function at once, so that a library of the wrong make fails here and not at a call;
  // local, so that its symbols resolve nothing else of the program.
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* error = ::dlerror();
    problem_ = error ? error : soname_ + ": cannot be opened";
  }
}

SharedLibrary::~SharedLibrary() {
  if (handle_) ::dlclose(handle_);
}

void SharedLibrary::keepLoaded(const char* soname) {
  // The handle is dropped on purpose: with NODELETE the library outlives every dlclose.
  ::dlopen(soname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

std::vector<std::string> SharedLibrary::mappedObjects() {
  std::vector<std::string> names;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

void SharedLibrary::handBackPagesSince(const std::vector<std::string>& before) {
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const auto& known = *static_cast<const std::vector<std::string>*>(data);
        if (!info->dlpi_name[0] ||
            std::find(known.begin(), known.end(), info->dlpi_name) != known.end())
          return 0;
        const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          const uintptr_t start = (info->dlpi_addr + segment.p_vaddr) & ~(page - 1);
          const uintptr_t end =
              (info->dlpi_addr + segment.p_vaddr + segment.p_memsz + page - 1) & ~(page - 1);
          // A kernel without the advice (before Linux 5.4) refuses it: the pages stay.
          ::madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT);
        }
        return 0;
      },
      const_cast<std::vector<std::string>*>(&before));
}

void* SharedLibrary::find(const char* name) {
  if (!handle_) return nullptr;
  ::dlerror();
  void* address = ::dlsym(handle_, name);
  if (!address && problem_.empty()) {
    const char* error = ::dlerror();
    problem_ = error ? error : soname_ + ": no function " + name;
  }
  return address;
}

void* SharedLibrary::findIfThere(const char* name) {
  // The library's own dependencies are searched too.
  return handle_ ? ::dlsym(handle_, name) : nullptr;
}

bool SharedLibrary::report(const char* what, const char* without) {
  if (handle_ && problem_.empty()) {
    std::string file = soname_;
    link_map* map = nullptr;
    if (::dlinfo(handle_, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
      file = map->l_name;
    PlatformLog::write(PlatformLog::Level::Info, std::string("loaded ") + what + " from " + file);
    return true;
  }
  PlatformLog::write(PlatformLog::Level::Error,
                     std::string(what) + " cannot be loaded (" + problem_ + "); " + without);
  // Nothing of it was used: a library without what is asked of it goes again at once.
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
  return false;
}

}  // namespace tavrin
