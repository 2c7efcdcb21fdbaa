#include "minscript/ScriptEnum.h"

#include "runtime/ClassDecl.h"
#include "runtime/EnumCreator.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"

namespace minscript {

RUNTIME_REGISTER_ENUM(tokenEnum, "minscript.Token",
                      {{"TEof", 0},      {"TConst", 1},    {"TId", 1},          {"TOp", 1},     {"TPOpen", 0},
                       {"TPClose", 0},   {"TBrOpen", 0},   {"TBrClose", 0},     {"TDot", 0},    {"TQuestionDot", 0},
                       {"TComma", 0},    {"TSemicolon", 0}, {"TBkOpen", 0},     {"TBkClose", 0}, {"TQuestion", 0},
                       {"TDoubleDot", 0}, {"TMeta", 1},     {"TPrepro", 1}});

RUNTIME_REGISTER_ENUM(constEnum, "minscript.Const", {{"CInt", 1}, {"CFloat", 1}, {"CString", 1}});

namespace {

// Creation by name through the runtime (reflection, saved data) takes the enumerations' own path.
template <const ScriptEnum& (*Which)()>
runtime::Value createScriptEnumByName(std::string_view name, std::span<const runtime::Value> args) {
    const std::vector<runtime::Value> list(args.begin(), args.end());
    return Which().createByName(name, &list);
}

const bool scriptEnumCreatorsInstalled = [] {
    runtime::setEnumCreator(tokenEnum(), &createScriptEnumByName<&ScriptEnum::token>);
    runtime::setEnumCreator(constEnum(), &createScriptEnumByName<&ScriptEnum::constant>);
    return true;
}();

}  // namespace

const ScriptEnum& ScriptEnum::token() {
    static const ScriptEnum e(&tokenEnum, "Token", "Token_obj");
    return e;
}

const ScriptEnum& ScriptEnum::constant() {
    static const ScriptEnum e(&constEnum, "Const", "Const_obj");
    return e;
}

runtime::Value ScriptEnum::lookup(std::string_view name) const {
    const int32_t index = info().indexOf(name);
    if (index < 0) return runtime::Value();
    if (info().constructors()[static_cast<size_t>(index)].arity == 0) return runtime::Value(info().singleton(index));
    const ScriptEnum* self = this;
    return runtime::Value(runtime::DynamicFunction([self, index](runtime::Args a) {
        return self->make(index, a.empty() ? runtime::Value() : a[0]);
    }));
}

int32_t ScriptEnum::argCount(std::string_view name) const {
    const int32_t index = info().indexOf(name);
    if (index >= 0) return info().constructors()[static_cast<size_t>(index)].arity;
    return name == "__" ? 0 : -1;
}

runtime::Value ScriptEnum::createByName(std::string_view name, const std::vector<runtime::Value>* args) const {
    const int32_t expected = argCount(name);
    const int32_t supplied = args ? static_cast<int32_t>(args->size()) : 0;
    if (supplied != expected) {
        throw runtime::Exception("Invalid enum arg count for " + std::string(objName_) + "." + std::string(name) +
                                 ": expected " + std::to_string(expected) + ", got " + std::to_string(supplied));
    }
    const runtime::Value constructor = lookup(name);
    if (constructor.isNull()) {
        throw runtime::Exception("Invalid enum constructor for " + std::string(objName_) + ": " + std::string(name));
    }
    if (supplied == 0) return constructor;
    return constructor.call(*args);
}

runtime::Value ScriptEnum::make(int32_t index, const runtime::Value& argument) const {
    runtime::Value stored;
    const std::string& name = info().constructors()[static_cast<size_t>(index)].name;
    if (name == "TConst") {
        if (argument.isEnum()) stored = argument;
    } else if (name == "CInt") {
        stored = runtime::Value(argument.isNull() ? 0 : argument.toInt32());
    } else if (name == "CFloat") {
        stored = runtime::Value(argument.isNull() ? 0.0 : argument.toFloat());
    } else {
        stored = runtime::Value(argument.toString());
    }
    return runtime::Value(runtime::make<runtime::EnumValue>(&info(), index, std::vector<runtime::Value>{stored}));
}

std::string ScriptEnum::describe(const runtime::EnumValue& value) const {
    return std::string(shortName_) + "." + value.constructorName();
}

}  // namespace minscript
