// A temporary home for the program: HOME and XDG_DATA_HOME point into a fresh folder, so the
// application's storage folder (and with it every save slot) lies there; the storage folder is
// looked up anew and the save store's cache starts empty. Everything is put back at the end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "TempDir.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "wren/system/System.h"

namespace testsupport {

class TempHome {
public:
    TempHome() {
        for (Saved& s : saved_) {
            const char* now = std::getenv(s.name);
            if (now) s.value = now;
        }
        ::setenv("HOME", dir_.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir_.path() + "/.local/share").c_str(), 1);
        forgetStorage();
    }
    ~TempHome() {
        for (const Saved& s : saved_) {
            if (s.value) ::setenv(s.name, s.value->c_str(), 1);
            else ::unsetenv(s.name);
        }
        forgetStorage();
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    [[nodiscard]] const std::string& path() const { return dir_.path(); }

    // As after the program ended: the storage folder is looked up again and the save store has
    // no slot loaded, so the next bind reads the file.
    static void forgetStorage() {
        using wren::system::System;
        System::__applicationStorageDirectory.reset();
        System::__directories.erase(1);
        finch::util::_FinSave::FinSharedObject::all.reset();
    }

private:
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    TempDir dir_;
    Saved saved_[2] = {{"HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}};
};

}  // namespace testsupport
