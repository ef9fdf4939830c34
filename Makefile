# make run: install what is missing, build, start the window program kestower2.
# make test: install what is missing, build, run every test and a short run of each fuzz target.
# make check: build, then the unit suites alone: the quick loop while editing.
# make sanitize: the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
# make tsan: the engine tests (the pass threads) built with ThreadSanitizer and assertions.
# make fuzz: every fuzz target for FUZZ_SECONDS each (default 300).
# make soak: SOAK_PASSES passes of a 60-taon PES scene under kes2 run, memory watched.
# make exactmath-check: Exp and Ln against MPFR on EXACTMATH_CHECK_COUNT random arguments each
#   (default 10^9, about an hour and a half on two cores); the unit tests check 10^6.
# make bench: install what is missing, build, run the benchmarks and print the ratios (also
#   those of the Python module against kes2 run).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DKES_WERROR=ON

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
FUZZ_TEST_SECONDS ?= 12
FUZZ_FLAGS ?= -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DKES_WERROR=ON -DKES_FUZZ=ON \
              -DKES_BUILD_BENCH=OFF
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKES_WERROR=ON -DKES_SANITIZE=ON -DKES_BUILD_BENCH=OFF
TSAN_BUILD ?= build-tsan
TSAN_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
              -DKES_WERROR=ON -DKES_TSAN=ON -DKES_BUILD_BENCH=OFF -DKES_BUILD_GUI=OFF
SOAK_PASSES ?= 1000000
EXACTMATH_CHECK_COUNT ?= 1000000000

.PHONY: all deps build test check bench run clean fuzzers fuzz-short fuzz sanitize tsan soak \
        exactmath-check

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

test: build fuzz-short
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

check: build
	cd $(BUILD) && ctest -L unit --output-on-failure -j$(JOBS)

exactmath-check: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target exactmath_check -j$(JOBS)
	$(BUILD)/tests/exactmath_check $(EXACTMATH_CHECK_COUNT)

bench: build
	$(BUILD)/bench/kes_bench
	@if [ -d $(BUILD)/python/kestower2 ]; then \
	  PYTHONPATH=$(BUILD)/python /usr/bin/python3 bench/python_module_bench.py $(BUILD)/cli/kes2; \
	fi
	@if [ -d $(BUILD)/python/kestower2/sweep ]; then \
	  PYTHONPATH=$(BUILD)/python /usr/bin/python3 bench/sweep_bench.py; fi

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display to show the window on. Start it on a desktop, or under a virtual display:"; \
	  echo "  xvfb-run -s '-screen 0 1024x768x24' $(BUILD)/app/kestower2"; \
	  exit 1; \
	fi
	$(BUILD)/app/kestower2

fuzzers: deps
	cmake -S . -B $(FUZZ_BUILD) $(FUZZ_FLAGS) -DKES_FUZZ_SECONDS=$(FUZZ_TEST_SECONDS)
	cmake --build $(FUZZ_BUILD) --target fuzzers -j$(JOBS)

fuzz-short: fuzzers
	cd $(FUZZ_BUILD) && ctest -L fuzz --output-on-failure -j$(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(FUZZ_FLAGS) -DKES_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_BUILD) --target fuzzers -j$(JOBS)
	cd $(FUZZ_BUILD) && { ctest -L fuzz -V -j$(JOBS) > fuzz.log 2>&1; status=$$?; \
	  grep -E 'Test #|Done [0-9]+ runs|ERROR|fuzz check' fuzz.log; exit $$status; }

sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) $(SANITIZE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan-suppressions.txt:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

# Without address-space randomisation: ThreadSanitizer cannot map its shadow memory around
# the randomised layouts of recent kernels.
tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(TSAN_FLAGS)
	cmake --build $(TSAN_BUILD) --target engine_tests -j$(JOBS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 setarch $$(uname -m) -R \
	  $(TSAN_BUILD)/tests/engine_tests --gtest_brief=1

soak: build
	$(BUILD)/tests/kes2_soak $(BUILD)/cli/kes2 $(SOAK_PASSES)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD)
