// The run of a by-name fuzzer's sequence on the game: each operation written as one line of the
// log before it runs, its result kept for the operations after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Operations.h"
#include "Pool.h"
#include "Relatives.h"
#include "game/ByNameSweep.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

namespace testsupport {
class GameHarness;
}

namespace by_name_fuzz {

// How an operation ended when it did not simply return.
struct Escape {
    std::string entry;  // "heron.display.Sprite.addChild"
    std::string what;   // the exception's type and text
};

// Runs operations of one sequence on the game, in order, writing each as a line to `log` (a file
// descriptor) before it runs: "op <index> <text>". Results are kept for later operations.
class Run {
public:
    Run(testsupport::GameHarness& game, const Pool& pool, std::vector<Operation> operations, int log);

    // Runs operation `index`; false with `escape` filled when an exception other than the
    // runtime's error left it.
    bool step(size_t index, Escape& escape);
    // The frames after the last operation, and the stage switched away, which destroys it.
    bool finish(Escape& escape);
    [[nodiscard]] size_t size() const { return operations_.size(); }
    // The frames operation `index` runs, and those the end runs.
    [[nodiscard]] int frames(size_t index) const {
        const Operation& op = operations_[index];
        return op.kind == Operation::Frames || op.kind == Operation::Pointer ? op.count : 0;
    }
    static constexpr int kFinishFrames = 3;

private:
    runtime::Value resolve(const Source& s);
    runtime::Value fresh(const runtime::ClassInfo* c);
    // The listener a releasing source names.
    runtime::Value releasing(const Source& s);
    [[nodiscard]] std::string text(const Source& s) const;
    // A value with its text, found from the receiver of the running operation where it is related.
    Shown shown(const Source& s);
    // The member of `c` an operation works on.
    [[nodiscard]] std::string member(const Operation& op, const runtime::ClassInfo* c, runtime::Object& o) const;
    void render(const Operation& op, size_t index, const std::function<void(std::string)>& enter);
    void chain(const Operation& op, size_t index, const std::function<void(std::string)>& enter);
    void ahead(const Operation& op, size_t index, const std::function<void(std::string)>& enter);
    // An object of class `c` (or of one made in its place) in the state `draw` picks among those the
    // class can be put in by name where its use cannot take it: made 0 x 0, not readable, or
    // disposed, closed, stopped or destroyed. A new one where the class can be made, else a pooled
    // one; null when there is none.
    Shown unusable(const runtime::ClassInfo* c, uint32_t draw);
    // The class of the objects member `name` of `o` takes, found by writing it with an object of
    // another kind; null when it takes no object.
    const runtime::ClassInfo* takenBy(const runtime::ClassInfo* c, runtime::Object& o, const std::string& name);
    void pointer(const Operation& op, size_t index, const std::function<void(std::string)>& enter);
    static std::string call(const std::vector<std::string>& shown);
    runtime::Value callFitting(const Operation& op, size_t index, const std::string& head,
                               const std::function<runtime::Value(runtime::Args)>& entry, int32_t arity);
    std::pair<runtime::Value, std::string> fitting(const std::type_info& type, bool (*accepts)(const runtime::Object*),
                                                   uint32_t draw, bool unusable);
    void write(const std::string& line) const;

    testsupport::GameHarness& game_;
    const Pool& pool_;
    std::vector<Operation> operations_;
    std::map<size_t, runtime::Value> results_;
    std::map<const runtime::ClassInfo*, runtime::Value> fresh_;
    // The receiver of the running operation, and what the member it writes holds.
    Shown here_;
    runtime::Value held_;
    testsupport::ByNameMakers makers_;
    int log_;
};

}  // namespace by_name_fuzz
