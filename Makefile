# The entry points of the README: `make run`, `make test` and `make package`.
APP ?= zonepick
BUILD ?= build
JOBS ?= $(shell nproc)
# Benchmarks measure a Release build of their own.
BENCH_BUILD ?= build-rel
BENCHES = bench_lists bench_listbuild bench_listsources bench_filters bench_paramfilters bench_betlist bench_analysis bench_charts bench_paramcharts bench_digitstart bench_digitimport bench_digitlist bench_prize bench_sixnumber bench_digitanalysis bench_digitprize bench_digitparams bench_digithistory bench_digittemplate

.PHONY: setup configure build run test package bench clean

setup:
	bash scripts/setup

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/$(APP)/$(APP)

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# zonepick_<version>_<arch>.deb and digitpick_..., left at the top of the tree
# for `sudo apt install ./zonepick_*.deb ./digitpick_*.deb`; the packages of an
# earlier run go first, so the pattern names one file each.
package: build
	rm -rf $(BUILD)/packages
	cmake --build $(BUILD) --target package
	rm -f zonepick_*.deb digitpick_*.deb
	cp $(BUILD)/packages/zonepick_*.deb $(BUILD)/packages/digitpick_*.deb .

bench: setup
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target $(BENCHES)
	@rm -f $(BENCH_BUILD)/figures.tsv; failed=""; \
	for b in $(BENCHES); do \
	  BENCH_FIGURES=$(abspath $(BENCH_BUILD))/figures.tsv QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bin/$$b || failed="$$failed $$b"; \
	done; \
	sh bench/summary.sh $(BENCH_BUILD)/figures.tsv; \
	if [ -n "$$failed" ]; then echo "benches with a figure below its goal or a wrong result:$$failed"; exit 1; fi

clean:
	rm -rf $(BUILD)
