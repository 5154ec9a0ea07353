# Two commands do everything on a fresh Debian 12 machine: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages the build, the tests and the application need.
PACKAGES := build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools \
	qt6-svg-dev qt6-image-formats-plugins libgl-dev libcurl4-openssl-dev libfontconfig-dev \
	libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation2 fonts-urw-base35 fonts-dejavu-core \
	poppler-utils sharutils libxml2-utils openssl xvfb xauth libxcb-damage0-dev desktop-file-utils \
	xdotool openbox

# What `make fuzz` needs beyond that: clang, its sanitizer and fuzzer runtimes, and the
# symbolizer that names the lines in their reports.
CLANG_PACKAGES := clang libclang-rt-14-dev llvm

# `make fuzz`: each target runs this many seconds; new inputs stay in the build folder, a crash
# is written into tests/fuzz/reproducers/ (commit it: `make test` replays it from then on).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := document_reader number_reader logo_decoder page_markup
FUZZ_FLAGS := -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all \
	-fno-omit-frame-pointer

# `make check-sanitize`: the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# built by the project's own compiler; a float converted to an integer out of range counts too.
SANITIZE_DIR ?= build-sanitize
SANITIZE_FLAGS := -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all \
	-fno-omit-frame-pointer
# Leaks inside system libraries that are not ours to free are named in tests/lsan.supp. The leak
# check of this compiler's runtime can crash reading the thread-local blocks of libraries loaded
# at run time (the transfer library's, say) that a thread never touched; it does not track them
# (intercept_tls_get_addr=0), which can only report more leaks, never fewer.
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
	UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: all deps configure build run test bench clean format
.PHONY: deps-clang fuzz check-sanitize

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing missing packages:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

deps-clang: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(CLANG_PACKAGES)"

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

build: configure
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/src/quarnix

# After a failed run, what failed is told again last: the failing cases and their messages.
SUMMARY := awk -f $(CURDIR)/tests/failure_summary.awk Testing/Temporary/LastTest.log

test: build
	cd $(BUILD_DIR) && { QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$$(nproc) || \
		{ $(SUMMARY); exit 1; }; }

bench: build
	cmake --build $(BUILD_DIR) --target benchmarks
	@for b in $(BUILD_DIR)/bench/bench_*; do \
		if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; \
	done

fuzz: deps-clang
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)"
	cmake --build $(FUZZ_DIR) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_DIR)/corpus/$$t tests/fuzz/reproducers/$$t; \
		echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
		QT_QPA_PLATFORM=offscreen $(FUZZ_DIR)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) \
			-timeout=10 -max_len=65536 -print_final_stats=1 \
			-artifact_prefix=tests/fuzz/reproducers/$$t/ \
			$(FUZZ_DIR)/corpus/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

check-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_DIR)
	cd $(SANITIZE_DIR) && { QT_QPA_PLATFORM=offscreen $(SANITIZE_ENV) ctest --output-on-failure -j3 || \
		{ $(SUMMARY); exit 1; }; }

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR)
