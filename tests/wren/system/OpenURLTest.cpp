// Addresses handed to openURL reach the desktop opener only when they are web or mail addresses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/NativeEntry.h"
#include "wren/system/System.h"

namespace open_url_test {

std::vector<std::string> opened;
void recordOpen(const std::string& target) { opened.push_back(target); }

class OpenURL : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto* entry = runtime::native::findEntry("wren_system_open_file")) saved = *entry;
        runtime::native::registerEntry("wren_system_open_file", "sv", reinterpret_cast<runtime::native::AnyFunction>(&recordOpen));
        opened.clear();
    }
    void TearDown() override {
        if (!saved.name.empty()) runtime::native::registerEntry(saved.name, saved.signature, saved.function);
    }
    runtime::native::Entry saved;
};

TEST_F(OpenURL, OnlyWebAndMailAddressesReachTheOpener) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/?q=1", true}, {"HTTP://example.org/", true}, {"mailto:a@example.org", true},
        {"file:///etc/passwd", false},      {"/usr/bin/xterm", false},     {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        wren::system::System::openURL(std::string(c.url), std::nullopt);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
}

}  // namespace open_url_test
