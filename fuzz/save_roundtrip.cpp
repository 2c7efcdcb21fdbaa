// Save text -> value -> text -> value: whatever the reader takes in, the writer writes again, and
// that text reads back as an equal value and writes the same text once more. Floats may come
// back rounded to the writer's 15 significant digits, so the first read is compared with that
// rounding and the second exactly.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "runtime/Date.h"
#include "runtime/EnumType.h"
#include "runtime/Exception.h"
#include "runtime/IntMap.h"
#include "runtime/List.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "wren/utils/Bytes.h"
#include "wren/utils/Serializer.h"
#include "wren/utils/Unserializer.h"

namespace {

using runtime::Value;

bool sameNumber(double a, double b, bool rounded) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (a == b) return true;
    return rounded && runtime::formatFloat(a) == runtime::formatFloat(b);
}

bool same(const Value& a, const Value& b, bool rounded);

bool sameItems(const std::vector<Value>& a, const std::vector<Value>& b, bool rounded) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i], rounded)) return false;
    return true;
}

bool same(const Value& a, const Value& b, bool rounded) {
    if (a.isNumber() && b.isNumber()) return sameNumber(a.toFloat(), b.toFloat(), rounded);
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Value::Type::Null: return true;
        case Value::Type::Bool: return a.toBool() == b.toBool();
        case Value::Type::String: return a.asString() == b.asString();
        case Value::Type::Class: return a.asClass() == b.asClass();
        default: break;
    }
    if (const auto* x = a.asArray()) return b.asArray() && sameItems(x->items, b.asArray()->items, rounded);
    if (const auto* x = a.asAnonymous()) {
        const auto* y = b.asAnonymous();
        if (!y || x->fields().size() != y->fields().size()) return false;
        auto i = x->fields().begin();
        auto j = y->fields().begin();
        for (; i != x->fields().end(); ++i, ++j)
            if (i->first != j->first || !same(i->second, j->second, rounded)) return false;
        return true;
    }
    if (const auto* e = a.asEnum()) {
        const auto* f = b.asEnum();
        return f && e->type == f->type && e->index == f->index && sameItems(e->args, f->args, rounded);
    }
    runtime::Object* x = a.asObject().get();
    runtime::Object* y = b.asObject().get();
    if (auto* l = dynamic_cast<runtime::List*>(x)) {
        auto* m = dynamic_cast<runtime::List*>(y);
        return m && sameItems(l->items, m->items, rounded);
    }
    if (auto* s = dynamic_cast<runtime::StringMap*>(x)) {
        auto* t = dynamic_cast<runtime::StringMap*>(y);
        if (!t || s->entries().size() != t->entries().size()) return false;
        auto i = s->entries().begin();
        auto j = t->entries().begin();
        for (; i != s->entries().end(); ++i, ++j)
            if (i->first != j->first || !same(i->second, j->second, rounded)) return false;
        return true;
    }
    if (auto* s = dynamic_cast<runtime::IntMap*>(x)) {
        auto* t = dynamic_cast<runtime::IntMap*>(y);
        if (!t || s->entries().size() != t->entries().size()) return false;
        auto i = s->entries().begin();
        auto j = t->entries().begin();
        for (; i != s->entries().end(); ++i, ++j)
            if (i->first != j->first || !same(i->second, j->second, rounded)) return false;
        return true;
    }
    if (auto* s = dynamic_cast<runtime::ObjectMap*>(x)) {
        auto* t = dynamic_cast<runtime::ObjectMap*>(y);
        // Keys that differ only past the 15th digit become one key once rounded.
        if (!t || (!rounded && s->entries().size() != t->entries().size())) return false;
        if (rounded) return true;
        for (size_t i = 0; i < s->entries().size(); ++i) {
            if (!same(s->entries()[i].first, t->entries()[i].first, false) || !same(s->entries()[i].second, t->entries()[i].second, false))
                return false;
        }
        return true;
    }
    if (auto* d = dynamic_cast<runtime::Date*>(x)) {
        auto* e = dynamic_cast<runtime::Date*>(y);
        return e && sameNumber(d->getTime(), e->getTime(), rounded);
    }
    if (auto* p = dynamic_cast<wren::utils::Bytes*>(x)) {
        auto* q = dynamic_cast<wren::utils::Bytes*>(y);
        if (!q || p->availableLength() != q->availableLength()) return false;
        for (int32_t i = 0; i < p->availableLength(); ++i)
            if (p->get(i) != q->get(i)) return false;
        return true;
    }
    if (auto* p = dynamic_cast<runtime::EnumType*>(x)) {
        auto* q = dynamic_cast<runtime::EnumType*>(y);
        return q && p->info == q->info;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value first;
    try {
        first = wren::utils::Unserializer::run(std::string(fuzzsupport::textOf(data, size)));
    } catch (const runtime::Exception&) {
        return 0;
    }
    std::string text;
    try {
        text = wren::utils::Serializer::run(first);
    } catch (const runtime::Exception& e) {
        std::fprintf(stderr, "writer refused: %s\n", e.message().c_str());
        fuzzsupport::require(false, "the writer writes whatever the reader read");
    }
    Value second;
    try {
        second = wren::utils::Unserializer::run(text);
    } catch (const runtime::Exception& e) {
        std::fprintf(stderr, "reader refused %s: %s\n", text.substr(0, 200).c_str(), e.message().c_str());
        fuzzsupport::require(false, "the reader reads whatever the writer wrote");
    }
    fuzzsupport::require(same(first, second, true), "a value read, written and read again is the value read");
    const std::string again = wren::utils::Serializer::run(second);
    fuzzsupport::require(again == text, "a written text reads back to a value that writes the same text");
    fuzzsupport::require(same(second, wren::utils::Unserializer::run(again), false), "a written text reads back exactly");
    return 0;
}
