# The two commands: `make run` and `make test`. Both install what is
# missing on a Debian machine first.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
WERROR ?= $(if $(CI),ON,OFF)

.PHONY: all deps build run test sanitize tsan sysmon fleet bench bench-feed clean fuzz package docs

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WERROR=$(WERROR)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Starts the demonstration program. Without a display it says so and stops.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target CorvaneShow
	$(BUILD)/demo/CorvaneShow

# Starts CorvaneSysmon, the system monitor; SYSMON_ARGS go to it (for
# example SYSMON_ARGS="--interval 2").
sysmon: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target CorvaneSysmon
	$(BUILD)/examples/sysmon/CorvaneSysmon $(SYSMON_ARGS)

# Starts CorvaneFleet against a local Prometheus that scrapes this
# machine's node_exporter, both started for it on free ports and stopped when
# it ends; FLEET_MACHINES=N adds N made-up machines, FLEET_ARGS go to it.
FLEET_MACHINES ?= 0
fleet: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target CorvaneFleet
	FLEET_MACHINES=$(FLEET_MACHINES) bash examples/fleet/run-local.sh $(BUILD)/examples/fleet/CorvaneFleet $(FLEET_ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite once more under AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer; any report fails the run.
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_WERROR=$(WERROR)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The threaded tests (several feeding threads, areas bound, the options
# dialog open, data freed after its feeders stopped; the system monitor
# with its worker thread; the MQTT and Prometheus sources with theirs,
# against the real servers) under ThreadSanitizer;
# any report fails the run. Qt's own libraries are not instrumented: see
# tests/support/tsan.supp for why the tests run in Qt's "windows" style.
TSAN_BUILD ?= build-tsan
tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_TSAN=ON -DCORVANE_WERROR=$(WERROR)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target threads_tests sysmon_tests sources_server_tests
	QT_STYLE_OVERRIDE=windows \
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/support/tsan.supp \
	ctest --test-dir $(TSAN_BUILD) -L threads --output-on-failure -j $(JOBS)

# Every fuzz target (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# for FUZZ_SECONDS from its seed corpus, in a clang build of its own; a
# crash, a sanitizer report, a hang or memory growth fails the run.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_TARGETS = FuzzFormat FuzzIniFile FuzzRestore FuzzFormReader FuzzCellPaint FuzzPayload FuzzPromAnswer
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCORVANE_FUZZ=ON -DCORVANE_BENCH=OFF -DCORVANE_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@for t in $(FUZZ_TARGETS); do \
	  echo "== $$t, $(FUZZ_SECONDS) s"; \
	  bash fuzz/run.sh $$t $(FUZZ_SECONDS) $(CURDIR)/$(FUZZ_BUILD) > $(FUZZ_BUILD)/fuzz/$$t.log 2>&1 \
	    || { tail -n 60 $(FUZZ_BUILD)/fuzz/$$t.log; exit 1; }; \
	  grep -E '^#[0-9]+[[:space:]]+DONE' $(FUZZ_BUILD)/fuzz/$$t.log || true; \
	done

# The Debian packages of the installed tree (CPack, one per install
# component: libcorvane1, libcorvane-dev, corvane-tools, corvane-sysmon),
# in $(BUILD).
package: build
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/*.deb

# The API reference of the public headers (Doxygen), in $(BUILD)/docs/api/html;
# a Doxygen warning fails it.
docs: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target docs

# The hot path's benchmarks, offscreen; after the table, the whole road's
# ratios to the floor measured in the same run, beside their targets.
bench: build
	$(BUILD)/bench/corvane_bench

# Samples fed from other threads, FEED_SECONDS per case (30 unless given),
# under Xvfb and then offscreen; FEED_ARGS go to both runs (for example
# FEED_ARGS=--cases=1). A lost sample fails it; a missed target is printed.
FEED_SECONDS ?= 30
bench-feed: build
	xvfb-run -a -s "-screen 0 1920x1200x24" $(BUILD)/bench/corvane_feed_bench --platform=xcb --seconds=$(FEED_SECONDS) $(FEED_ARGS)
	$(BUILD)/bench/corvane_feed_bench --seconds=$(FEED_SECONDS) $(FEED_ARGS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD)
