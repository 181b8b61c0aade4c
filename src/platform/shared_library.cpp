// Opening a library at run time: dlopen, the functions by name, and one log line on the outcome.
#include "platform/shared_library.h"

#include <dlfcn.h>
#include <link.h>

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
