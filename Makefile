# Zorvik: make run | make test | make bench | make fuzz
# Each target first installs what is missing (Debian packages), then builds with CMake into build/.

BUILD     ?= build
RUNDIR    ?= run
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES  := cmake g++ make qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev \
             fonts-dejavu-core fonts-liberation xauth xvfb
FUZZ_PACKAGES := clang libclang-rt-14-dev

.PHONY: run test bench fuzz deps build clean

deps:
	@./tools/ensure-packages $(PACKAGES)

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ "$$QT_QPA_PLATFORM" != offscreen ]; then \
	  echo "make run: no display to open the lesson window on (DISPLAY is not set)."; \
	  echo "On a machine without a screen, run it as: xvfb-run make run"; exit 1; fi
	@mkdir -p $(RUNDIR)
	@[ -f $(RUNDIR)/TARVO.UFG ] || ./$(BUILD)/zorvik-setup write lessons/tarvo/settings/open.settings -o $(RUNDIR)/TARVO.UFG
	@cd $(RUNDIR) && ../$(BUILD)/zorvik

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DZORVIK_BENCH=ON >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS) --target zorvik_bench
	@QT_QPA_PLATFORM=offscreen ./$(BUILD)-bench/zorvik_bench

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz
