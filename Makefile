# make run: install what is missing, build, start the program.
# make test: install what is missing, build, run every test.
# make bench: install what is missing, build, run the benchmarks and print the ratios.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DKES_WERROR=ON

.PHONY: all deps build test bench run clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	$(BUILD)/bench/kes_bench

run: build
	$(BUILD)/cli/kes2 --help

clean:
	rm -rf $(BUILD)
