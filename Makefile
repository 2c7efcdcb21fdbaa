# The two commands of the README, plus benchmarks. Each installs what is missing first.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
# An optimised tree without sanitizers, built as the release is (-O3) with line tables: it builds
# everything, test programs and the by-name fuzzer included, with warnings as errors, and runs
# every test program once, whole (the `.Whole` entries). GCC's optimising warnings (may be
# uninitialised, string and array bounds, ...) come out as in a release build, which the
# sanitizers of the test tree change or hide; code that a release build compiles differently
# (without its assertions) is compiled and run; and a test that holds only under a sanitizer's
# allocator fails here, on glibc's.
OPTIMISED_DIR := build/optimised
OPTIMISED_TESTS := \.Whole(/|$$)
TSAN_DIR := build/tsan
# The tests of the threaded code (thread pool, futures, HTTP transfers, per-thread failure
# reasons), which also run under ThreadSanitizer, optimised as the release is. That tree builds
# only the two test programs they are in (and what those link).
TSAN_TESTS := ^test_(wren|native)[.](ThreadPool|PoolInApplication|Future|CurlTransfer|FailureReason)$$
TSAN_TARGETS := test_wren test_native
RELEASE_DIR := build/release
# The libFuzzer programs of fuzz/, built with clang; `make fuzz` runs each for FUZZ_SECONDS, and
# `make test` runs each for FUZZ_SMOKE_SECONDS so that one that no longer builds or crashes at
# once is caught. The same build makes the program with clang, warnings as errors, and compiles
# the framework, the game and every test source one source at a time, so that each source is
# known to build alone.
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 3
FUZZ_SMOKE_SECONDS ?= 3
# Debug (-O1 -g1) keeps the extra build in CI short; FUZZ_BUILD_TYPE=RelWithDebInfo fuzzes faster.
FUZZ_BUILD_TYPE ?= Debug
BENCH_DIR := build/bench
CMAKE_GEN := -G Ninja

.PHONY: play test run-tests configure-test-trees build-optimised run-optimised-tests test-optimised test-tsan build-tsan \
  bench soak deps build-release build-test build-fuzz fuzz fuzz-smoke fuzz-by-name clean

deps:
	@scripts/deps

$(RELEASE_DIR)/build.ninja: | deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUOBBLER_TESTS=OFF

build-release: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target quobbler

play: build-release
	$(RELEASE_DIR)/bin/quobbler $(ARGS)

# The trees CI builds have warnings as errors; a user's build at any build type only shows them.
$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUOBBLER_SANITIZE=ON -DQUOBBLER_WERROR=ON

build-test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)

configure-test-trees: $(TEST_DIR)/build.ninja $(OPTIMISED_DIR)/build.ninja $(TSAN_DIR)/build.ninja $(FUZZ_DIR)/build.ninja

# The sanitizer tree's tests, as built. CTEST_ARGS reaches ctest as the shell that ran make gave it
# (make expands nothing in it): make test CTEST_ARGS="-R '^test_runtime\.Ref$'".
run-tests:
	cd $(TEST_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) $(value CTEST_ARGS)

# Every check, in steps timed and listed at the end (scripts/test says how they share the
# machine): the sanitizer tree's build and tests, the optimised tree's build and whole test
# programs, the ThreadSanitizer tree's build and tests, the clang tree's build and fuzz smoke run.
# CTEST_ARGS runs the sanitizer tree's tests alone.
test:
	@MAKE="$(MAKE)" OPTIMISED_DIR=$(OPTIMISED_DIR) scripts/test $(TEST_DIR) $(if $(value CTEST_ARGS),--tests-only)

# Ten minutes of game time of the computer against the key bot, in the sanitizer build (a minute
# of it runs in `make test`). The game runs its steps as fast as they go, about as fast as its own
# time on an idle machine; the outer bound only catches a hang, and follows the game time with room
# for a machine several times as busy.
SOAK_SECONDS ?= 600
SOAK_TIMEOUT = $(shell echo $$(( 300 + 5 * $(SOAK_SECONDS) )))
soak: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_game
	cd $(TEST_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true \
	  ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  QUOBBLER_SOAK_SECONDS=$(SOAK_SECONDS) timeout $(SOAK_TIMEOUT) tests/test_game --gtest_filter='Soak.*'

$(OPTIMISED_DIR)/build.ninja: | deps
	cmake -S . -B $(OPTIMISED_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g1 -DQUOBBLER_WERROR=ON

build-optimised: deps $(OPTIMISED_DIR)/build.ninja
	cmake --build $(OPTIMISED_DIR) -j $(JOBS)

# The optimised tree's whole test programs, as built (make test runs them beside its other steps).
run-optimised-tests:
	cd $(OPTIMISED_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) -R '$(OPTIMISED_TESTS)'

test-optimised: build-optimised
	@$(MAKE) --no-print-directory run-optimised-tests

$(TSAN_DIR)/build.ninja: | deps
	cmake -S . -B $(TSAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g1 -DQUOBBLER_TSAN=ON \
	  -DQUOBBLER_WERROR=ON

build-tsan: deps $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TARGETS)

test-tsan: build-tsan
	cd $(TSAN_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) -R '$(TSAN_TESTS)'

$(FUZZ_DIR)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=$(FUZZ_BUILD_TYPE) -DQUOBBLER_FUZZ=ON -DQUOBBLER_TESTS=OFF \
	  -DQUOBBLER_UNITY_EXCLUDE="finch;game" -DQUOBBLER_WERROR=ON

build-fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all quobbler tests_alone

# FUZZ_TARGETS="json png" picks programs; by default every one in fuzz/.
fuzz: build-fuzz
	scripts/fuzz $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# Programs with an open finding stay out of the smoke run until it is mended; `make fuzz` still
# runs them.
FUZZ_SMOKE_SKIP ?=

fuzz-smoke: build-fuzz
	scripts/fuzz $(FUZZ_DIR) $(FUZZ_SMOKE_SECONDS) $(JOBS) $(filter-out $(FUZZ_SMOKE_SKIP),$(patsubst $(FUZZ_DIR)/fuzz/fuzz_%,%,$(filter-out %/fuzz_seeds %/fuzz_all,$(wildcard $(FUZZ_DIR)/fuzz/fuzz_*))))

# The by-name fuzzer (tests/programs/by_name_fuzz): random sequences of calls and writes by name on
# the game being played, each in a child process, BY_NAME_JOBS at once: BY_NAME_SEQUENCES of them
# (seeds from BY_NAME_FIRST_SEED on), or as many as BY_NAME_SECONDS processor seconds allow. It runs
# in an optimised tree of its own that builds nothing else (BY_NAME_BUILD=release), or in the
# sanitizer build of `make test` (BY_NAME_BUILD=test).
BY_NAME_DIR := build/by-name
BY_NAME_BUILD ?= release
BY_NAME_JOBS ?= 3
BY_NAME_SEQUENCES ?= 1000
BY_NAME_SECONDS ?=
BY_NAME_FIRST_SEED ?= 1
BY_NAME_TREE := $(if $(filter test,$(BY_NAME_BUILD)),$(TEST_DIR),$(BY_NAME_DIR))

$(BY_NAME_DIR)/build.ninja: | deps
	cmake -S . -B $(BY_NAME_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG -g1" \
	  -DQUOBBLER_TESTS=OFF -DQUOBBLER_BY_NAME_FUZZ=ON

fuzz-by-name: deps $(BY_NAME_TREE)/build.ninja
	cmake --build $(BY_NAME_TREE) -j $(JOBS) --target by_name_fuzz
	$(BY_NAME_TREE)/tests/by_name_fuzz --jobs $(BY_NAME_JOBS) --first-seed $(BY_NAME_FIRST_SEED) \
	  $(if $(BY_NAME_SECONDS),--seconds $(BY_NAME_SECONDS),--sequences $(BY_NAME_SEQUENCES)) $(BY_NAME_ARGS)

$(BENCH_DIR)/build.ninja: | deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUOBBLER_TESTS=OFF -DQUOBBLER_BENCH=ON

# Every benchmark program in turn, then the table of their goals, met or missed; only a program
# that fails fails the run.
bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@scripts/bench $(BENCH_DIR) $(BENCH_ARGS)

clean:
	rm -rf build
