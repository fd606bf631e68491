# The entry points of the README: `make run`, `make test` and `make package`.
APP ?= zonepick
JOBS ?= $(shell nproc)
# The compiler of build, run and test: gcc, or COMPILER=clang in a build
# folder of its own.
COMPILER ?= gcc
ifeq ($(COMPILER),clang)
BUILD ?= build-clang
COMPILER_ARGS = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
else
BUILD ?= build
COMPILER_ARGS =
endif
# More cmake arguments for every build folder (e.g. a compiler launcher).
CMAKE_ARGS ?=
CLANG_ARGS = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# The sanitizer builds: AddressSanitizer and UndefinedBehaviorSanitizer over
# the whole suite, with the fuzz harnesses; ThreadSanitizer over the engine's
# and the filters' tests (the ctest label `threaded`).
SAN_BUILD ?= build-san
TSAN_BUILD ?= build-tsan
# Instrumented tests hold a quarantine and shadow memory each: half as many at once.
SAN_JOBS ?= $(shell echo $$(( ($(JOBS) + 1) / 2 )))
# Seconds each fuzz harness runs under `make fuzz` (ctest runs them for
# FUZZ_SECONDS, 5 when unset).
FUZZ_SECONDS ?= 60
# Benchmarks measure a Release build of their own.
BENCH_BUILD ?= build-rel
BENCHES = bench_lists bench_listbuild bench_listsources bench_filters bench_paramfilters bench_betlist bench_analysis bench_charts bench_paramcharts bench_digitstart bench_digitimport bench_digitlist bench_prize bench_sixnumber bench_digitanalysis bench_digitprize bench_digitparams bench_digithistory bench_digittemplate

.PHONY: setup configure build run test package san-build test-san test-tsan fuzz bench clean

setup:
	bash scripts/setup

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(COMPILER_ARGS) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# run and package build only the programs (with their template databases and
# wheels), not the tests and benches of build.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(APP)
	$(BUILD)/$(APP)/$(APP)

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# zonepick_<version>_<arch>.deb and digitpick_..., left at the top of the tree
# for `sudo apt install ./zonepick_*.deb ./digitpick_*.deb`; the packages of an
# earlier run go first, so the pattern names one file each.
package: configure
	cmake --build $(BUILD) -j $(JOBS) --target zonepick digitpick
	rm -rf $(BUILD)/packages
	cmake --build $(BUILD) --target package
	rm -f zonepick_*.deb digitpick_*.deb
	cp $(BUILD)/packages/zonepick_*.deb $(BUILD)/packages/digitpick_*.deb .

san-build: setup
	cmake -S . -B $(SAN_BUILD) $(CLANG_ARGS) -DSANITIZE=address,undefined -DFUZZ=ON $(CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)

test-san: san-build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(SAN_JOBS)

test-tsan: setup
	cmake -S . -B $(TSAN_BUILD) $(CLANG_ARGS) -DSANITIZE=thread $(CMAKE_ARGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target threaded_tests
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(TSAN_BUILD) -L threaded --output-on-failure -j $(SAN_JOBS)

fuzz: san-build
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(SAN_BUILD) -L fuzz --output-on-failure -j $(SAN_JOBS)

bench: setup
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target $(BENCHES)
	@rm -f $(BENCH_BUILD)/figures.tsv; failed=""; \
	for b in $(BENCHES); do \
	  BENCH_FIGURES=$(abspath $(BENCH_BUILD))/figures.tsv QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bin/$$b || failed="$$failed $$b"; \
	done; \
	sh bench/summary.sh $(BENCH_BUILD)/figures.tsv; \
	if [ -n "$$failed" ]; then echo "benches with a figure below its goal or a wrong result:$$failed"; exit 1; fi

clean:
	rm -rf $(BUILD)
