# make run: install what is missing, build, start the window program kestower2.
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
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display to show the window on. Start it on a desktop, or under a virtual display:"; \
	  echo "  xvfb-run -s '-screen 0 1024x768x24' $(BUILD)/app/kestower2"; \
	  exit 1; \
	fi
	$(BUILD)/app/kestower2

clean:
	rm -rf $(BUILD)
