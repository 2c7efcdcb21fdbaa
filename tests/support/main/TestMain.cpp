// The test programs' entry point. In the address-sanitizer build the leak check runs here, as soon
// as the tests are done, instead of at exit: at exit the audio library's and the GL driver's
// threads are being taken down while the leak checker stops the world, and the checker's own
// thread now and then crashed on them. Here every one of them is parked and the heap holds what
// the tests left behind, no more than at exit.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Ends the process with the checker's own exit code when something leaked, and turns the check
    // at exit off.
    __lsan_do_leak_check();
#endif
    return result;
}
