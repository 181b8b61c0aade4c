// A system library opened when its first user needs it, so that a run which never plays a movie
// or a MIDI piece maps nothing of the movie player or the synthesiser.
#pragma once

#include <string>
#include <vector>

namespace tavrin {

class SharedLibrary {
 public:
  // Opens the library by its soname, as the system's loader finds it.
  explicit SharedLibrary(const char* soname);
  // Closes it: only once nothing of it runs any more (its threads ended, no pointer into it kept).
  // A library that must stay until the program ends is never destroyed.
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Stores the function named into the pointer, whose type is that of the library's header;
  // a name the library lacks leaves it null and is kept for the report.
  template <typename Function>
  void bind(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(find(name));
  }

  // The same for a function that only some builds of the library have: a missing one leaves the
  // pointer null and is no problem.
  template <typename Function>
  void bindIfThere(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(findIfThere(name));
  }

  // Keeps a library that is loaded already (one that an opened library needs) mapped until the
  // program ends, whatever becomes of what brought it in; nothing when it is not loaded.
  static void keepLoaded(const char* soname);

  // The files of every object the loader has mapped now: the program, the libraries it links
  // and those opened since, with what they brought.
  static std::vector<std::string> mappedObjects();
  // Asks the kernel to take back the pages of every object mapped now that `before` did not
  // hold: the libraries an opened one brought that stay mapped after it closed (the loader will
  // not unload them), idle until it opens again. Nothing they hold is lost: a page is read again
  // from its file, or from swap, when next touched; pages another process maps are left alone.
  static void handBackPagesSince(const std::vector<std::string>& before);

  // Logs how it went, once: an info line with the file opened when it opened and had every
  // function bound, else an error line with the loader's reason and what is done without it
  // (`without`, e.g. "movies are not shown"). True in the first case. `what` names the library
  // for the player ("the movie player").
  bool report(const char* what, const char* without);

 private:
  void* find(const char* name);
  void* findIfThere(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string problem_;  // the first thing that went wrong, as the loader says it
};

}  // namespace tavrin
