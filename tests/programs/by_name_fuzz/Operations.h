// What the by-name fuzzer does to a running game: a pool of the values a caller by name reaches (the
// stage being played and everything on it, what the registry's statics hold, a fresh object of
// each class), sequences of operations drawn from a seed over that pool (calls, constructions,
// reads, writes, adding to and taking from the stage, ends and later uses, frames, renders of one
// object in software or on the GPU, moves of the pointer), and their run, each operation written as
// one line before it runs.
//
// An operation names its values by where they come from, never by what an earlier run of it
// found, so that leaving operations out of a sequence (to shrink it) leaves the others as they were:
// an operation whose receiver or argument was the result of one left out meets null there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Pool.h"

namespace by_name_fuzz {

// The most arguments an operation passes.
constexpr size_t kArguments = 8;

// Where an operation takes a value from. A related value is found from the operation's receiver
// when it runs: the receiver itself, the stage or the state, what holds it (`draw` steps up), one
// held beside it, or a pooled object of another class than the member written holds; a bound one is
// a member function of the receiver or of one of those (a method, or a function it holds), picked by
// `draw`, and options carry it as their callbacks. A listed one is a list of one hostile number (an
// excluded value, a weight); an unusable one is an object of the class the member written holds, in
// a state its use cannot take (disposed, closed or stopped, made 0 x 0, not readable), the state
// picked by `draw` among those the class has. A releasing one is a listener that lets go of the
// result of operation `index` when it is called (ending it first when `draw` says so), as a
// listener ahead of that object's own in a dispatcher's pass may.
struct Source {
    enum Kind : uint8_t { Hostile, Pooled, Result, Related, Bound, Options, EventType, Listed, Unusable, Releasing };
    enum Relation : uint32_t { Itself, Stage, State, Up, Sibling, OtherClass };
    Kind kind = Hostile;
    // A hostile value, a pool entry, the operation whose result it is, a relation, an event's type.
    uint32_t index = 0;
    uint32_t draw = 0;
};

struct Operation {
    // Render draws the receiver, or the nearest display object above it, into a new bitmap: in
    // software (count 0) or on the GPU (count 1). Pointer moves the mouse over the receiver (or
    // somewhere `draw` picks) and runs a frame, in which the stage hit-tests its objects. Chain
    // makes `count` new objects of one kind and links each below the one before (`member` names
    // the kind, kChains below), top down or bottom up as `draw` says, then puts the top under the
    // stage or the state; its result is the top. Ahead puts a listener that lets go of the
    // receiver (a releasing one, as below) ahead of each listener bound to it on a pooled signal or
    // display dispatcher, and has each of those dispatch.
    enum Kind : uint8_t {
        Call,
        StaticCall,
        Construct,
        Read,
        Write,
        StaticRead,
        StaticWrite,
        Frames,
        Render,
        Pointer,
        Chain,
        Ahead,
    };
    // Which of the receiver's members `draw` picks from when it runs: any; a link (a writable
    // member holding an object or null) or a hook that links; one holding an object (or null), to be
    // written with one of another class, or read as a part of the receiver; one holding a number or
    // a text; one holding a function or null, or a method that stores one; a method that changes
    // the receiver (draws into it, moves it, sets it); one holding a number that a method steps from
    // (a seed, a counter, an index), preferred by its name; a method that calls the functions stored
    // (a dispatch); one holding a list that can be made fixed, to be read as a part of the receiver.
    enum Aim : uint8_t { Any, Link, OtherClass, Number, Text, Callback, Change, State, Dispatch, FixedList };
    Kind kind = Frames;
    Aim aim = Any;
    Source receiver;
    // A member fixed when drawn (adding, taking away, ending, a list's flag written), or the class a
    // construction makes; otherwise `draw` picks one of the receiver's when it runs, or the class
    // and member of a class-level operation.
    std::string member;
    uint32_t draw = 0;
    bool property = false;
    // Arguments given: -1 as many as the entry reads; frames for Frames; for Render, as above.
    int32_t count = -1;
    // A call refused because an argument was not of the kind it takes is made again with pooled
    // values of that kind there, or, when `unusable`, with new ones of that kind in a state their
    // use cannot take.
    bool fit = false;
    bool unusable = false;
    std::vector<Source> args;  // a write's value is the first
};

// The kinds of chain an operation builds: the class of its links, how each is linked below the one
// before (a method that takes it, or a member that holds a list of it), and how the top is put
// under the stage or the state.
struct ChainKind {
    const char* name;
    const char* linkClass;
    const char* link;
    bool listMember;  // `link` is a member written with a list holding the next one
};
inline constexpr ChainKind kChains[] = {
    {"display objects", "heron.display.Sprite", "addChild", false},
    {"groups", "finch.group.FinTypedGroup", "add", false},
    {"sub-states", "finch.FinSubState", "openSubState", false},
    {"tile containers", "heron.display.TileContainer", "__tiles", true},
};

// The types of the events a display object dispatches as the game runs.
inline constexpr const char* kEventTypes[] = {"enterFrame", "exitFrame", "frameConstructed", "render", "added",
                                              "addedToStage", "removed", "removedFromStage", "activate", "deactivate",
                                              "resize", "mouseMove", "mouseOver", "mouseOut", "mouseDown", "mouseUp",
                                              "click", "complete", "change"};

// The operations of sequence `seed`: the operations drawn one by one, and a fair share of short runs
// of them aimed at a kind of fault (a link that leads back, a member written with another class or
// with one of its own in a state its use cannot take, a list of its own written fixed, a number
// that sizes work or is none an int can be, bounds without an end, a state that steps written
// where it cannot step, a function that calls its caller, a long text, a chain of several
// thousand links, a listener ahead of an object's own that lets the object go), each followed by
// what uses what it changed.
[[nodiscard]] std::vector<Operation> generate(uint64_t seed, size_t length, const Pool& pool);


}  // namespace by_name_fuzz
