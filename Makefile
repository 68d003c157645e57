# Zorvik: make run | make test | make test-sanitize | make bench | make fuzz | make package | make check-package
#         make check-format
# Each target first installs what is missing (Debian packages), then builds with CMake into build/.

BUILD     ?= build
RUNDIR    ?= run
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES  := cmake g++ make qt6-base-dev libgl-dev libfontconfig-dev libgtest-dev libgmock-dev libbenchmark-dev bubblewrap \
             qt6-translations-l10n fonts-dejavu-core fonts-liberation xauth xvfb openbox xdotool x11-utils \
             libxlsxwriter-dev python3-openpyxl \
             dbus-daemon at-spi2-core python3-pyatspi
FUZZ_PACKAGES := clang libclang-rt-14-dev
PACKAGE_PACKAGES := dpkg-dev file
CHECK_PACKAGES := desktop-file-utils appstream lintian man-db
FORMAT_PACKAGES := clang-format

.PHONY: run test test-sanitize bench fuzz package check-package check-reproducible check-format deps build clean

deps:
	@./tools/ensure-packages $(PACKAGES)

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The display is checked first, so that a machine without one hears it before anything is installed or built.
run:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ "$$QT_QPA_PLATFORM" != offscreen ]; then \
	  echo "make run: no display to open the lesson window on (DISPLAY is not set)."; \
	  echo "On a machine without a screen, run it as: xvfb-run make run"; exit 1; fi
	@$(MAKE) --no-print-directory build
	@mkdir -p $(RUNDIR)
	@[ -f $(RUNDIR)/TARVO.UFG ] || ./$(BUILD)/zorvik-setup write lessons/tarvo/settings/open.settings -o $(RUNDIR)/TARVO.UFG
	@cd $(RUNDIR) && ../$(BUILD)/zorvik

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package, build/zorvik_VERSION_ARCH.deb (CPack; dependencies from dpkg-shlibdeps), built in
# $(BUILD)-package/ with Debian's flags and reproducibly (tools/build-package).
package: deps
	@./tools/ensure-packages $(PACKAGE_PACKAGES)
	@rm -f $(BUILD)/zorvik_*.deb
	@JOBS=$(JOBS) ./tools/build-package $(BUILD)-package $(BUILD)

# The package checked as a distribution would (desktop-file-validate, appstreamcli, lintian, its layout), and
# built again to the same bytes.
check-package: package
	@./tools/ensure-packages $(CHECK_PACKAGES)
	@JOBS=$(JOBS) ./tools/check-package $(BUILD)/zorvik_*.deb $(BUILD)-package

# Every C++ file of the repository laid out as .clang-format says (tools/lessons/ keeps the lesson's own
# layout): the files that differ are named, and the check fails.
check-format:
	@./tools/ensure-packages $(FORMAT_PACKAGES)
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# The package of the commit checked out, built twice in two fresh clones: the same bytes (slow: two builds).
check-reproducible: deps
	@./tools/ensure-packages $(PACKAGE_PACKAGES)
	@./tools/check-reproducible

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer in $(BUILD)-sanitize/: any
# report ends its test with a failure (UBSan does not recover; leaks count, except the system libraries' own).
SANITIZE_DIR   := $(BUILD)-sanitize
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DZORVIK_BENCH=ON >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS) --target zorvik_bench
	@QT_QPA_PLATFORM=offscreen ./$(BUILD)-bench/zorvik_bench

# The configuration reader and the lesson loader under libFuzzer with the address and undefined-behaviour
# sanitizers, for FUZZ_SECONDS each; any crash or sanitizer report fails (its input is kept in
# $(BUILD)-fuzz/artifacts/).
FUZZ_SECONDS ?= 60
FUZZ_FLAGS   := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
FUZZ_DIR     := $(abspath $(BUILD)-fuzz)
FUZZ_ENV     := QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp \
                UBSAN_OPTIONS=print_stacktrace=1

fuzz: deps
	@./tools/ensure-packages $(FUZZ_PACKAGES)
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVIK_FUZZ=ON \
	  -DZORVIK_TESTS=OFF -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target config_fuzz lesson_fuzz zorvik-setup
	@rm -rf $(FUZZ_DIR)/seeds && mkdir -p $(FUZZ_DIR)/seeds $(FUZZ_DIR)/corpus $(FUZZ_DIR)/artifacts
	@for s in open locked; do \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp $(FUZZ_DIR)/zorvik-setup write \
	    lessons/tarvo/settings/$$s.settings -o $(FUZZ_DIR)/seeds/$$s.UFG || exit 1; \
	  cp lessons/tarvo/settings/$$s.settings $(FUZZ_DIR)/seeds/; done
	@cd $(FUZZ_DIR)/seeds && : > empty && head -c 1 open.UFG > one && head -c 599 open.UFG > short && \
	  { cat open.UFG; printf x; } > long && cat open.UFG locked.UFG > double
	@cd $(FUZZ_DIR) && $(FUZZ_ENV) ./config_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	  -artifact_prefix=artifacts/ -print_final_stats=1 corpus seeds
	@rm -rf $(FUZZ_DIR)/lesson-seeds && mkdir -p $(FUZZ_DIR)/lesson-seeds $(FUZZ_DIR)/lesson-corpus
	@cd lessons/tarvo && for f in tarvo.md images/G15.bmp; do \
	  { echo "$$f"; cat "$$f"; } > $(FUZZ_DIR)/lesson-seeds/$$(echo "$$f" | tr / _); done
	@cd tests/content/tarvo-folder && for f in lists/*.json pictures.tsv texts/Glos/07.txt; do \
	  { echo "$$f"; cat "$$f"; } > $(FUZZ_DIR)/lesson-seeds/$$(echo "$$f" | tr / _); done
	@cd $(FUZZ_DIR) && $(FUZZ_ENV) ./lesson_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=30 -rss_limit_mb=4096 \
	  -artifact_prefix=artifacts/ -print_final_stats=1 lesson-corpus lesson-seeds

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-sanitize $(BUILD)-package
