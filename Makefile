# The two commands of the README, plus benchmarks. Each installs what is missing first.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
TSAN_DIR := build/tsan
# The tests of the threaded code (thread pool, futures, HTTP transfers, per-thread failure
# reasons), which also run under ThreadSanitizer.
TSAN_TESTS := ^(ThreadPool|PoolInApplication|Future|CurlTransfer|FailureReason)[.]
RELEASE_DIR := build/release
BENCH_DIR := build/bench
CMAKE_GEN := -G Ninja

.PHONY: play test test-tsan bench deps build-release build-test clean

deps:
	@scripts/deps

$(RELEASE_DIR)/build.ninja: | deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUOBBLER_TESTS=OFF

build-release: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target quobbler

play: build-release
	$(RELEASE_DIR)/bin/quobbler $(ARGS)

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUOBBLER_SANITIZE=ON

build-test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)
	@if [ -z "$(CTEST_ARGS)" ]; then $(MAKE) --no-print-directory test-tsan; fi

$(TSAN_DIR)/build.ninja: | deps
	cmake -S . -B $(TSAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUOBBLER_TSAN=ON

test-tsan: deps $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS) --target test_wren test_native
	cd $(TSAN_DIR) && ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

$(BENCH_DIR)/build.ninja: | deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUOBBLER_TESTS=OFF -DQUOBBLER_BENCH=ON

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bench_*; do echo "== $$b"; $$b $(BENCH_ARGS) || exit 1; done

clean:
	rm -rf build
