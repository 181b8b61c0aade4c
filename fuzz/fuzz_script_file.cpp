// Fuzzes the reading of script files: header, descrambling, the record walk and the operands, the
// scene at a message worked out from the records, and holds the decompiler to its promise that its
// text compiles back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "game/script/scene_replay.h"
#include "game/script/script_format.h"
#include "script_compiler.h"
#include "script_decompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> file(data, size);
  tavrin::ScriptFile script;
  if (tavrin::readScriptFile(file, script)) {
    tavrin::RecordWalker walker(script.body);
    for (tavrin::ScriptRecord r; walker.next(r);) {
      auto bytes = std::span<const uint8_t>(script.body).subspan(r.offset, r.size);
      if (r.kind == tavrin::RecordKind::Text) {
        tavrin::measureMessage(bytes.first(r.complete ? bytes.size() - 1 : bytes.size()));
      } else {
        tavrin::CommandRecord command;
        if (r.complete && tavrin::decodeCommand(bytes, command) &&
            tavrin::encodeCommand(command) != std::vector<uint8_t>(bytes.begin(), bytes.end()))
          std::abort();
      }
    }
    // A message is found exactly when the body has it, and what named the scene's files lies in
    // the body.
    const int32_t count = tavrin::countMessages(script.body);
    tavrin::SceneEntry start;
    start.atStart = true;
    tavrin::SavedScene scene;
    tavrin::SceneOrigins origins;
    for (int32_t to : {-1, 0, count / 2, count - 1, count}) {
      bool found = tavrin::replayToMessage(script.body, start, to, scene, &origins);
      if (to >= 0 && found != (to < count)) std::abort();
      if (origins.background >= static_cast<int64_t>(script.body.size())) std::abort();
    }
  }
  std::string text = tavrin::decompileScript(file);
  tavrin::CompiledScript again = tavrin::compileScript(text);
  if (!again.ok() || again.bytes() != std::vector<uint8_t>(file.begin(), file.end())) std::abort();
  return 0;
}
