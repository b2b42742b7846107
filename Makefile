# Tovik: two commands.
#   make run   installs what is missing, builds, starts the backend and opens
#              the desktop window (or serves the web app when there is no
#              display)
#   make test  installs what is missing, builds and runs every test suite
SHELL := /bin/bash
.DEFAULT_GOAL := run

BUILD := build
export NEXT_TELEMETRY_DISABLED := 1

# Make cannot name files with blanks ("characters dash.png"); their folders
# stand in for them, so adding or removing one still re-exports.
WEB_SOURCES := $(shell find app web i18n content public -type f ! -name '* *' 2>/dev/null) \
	$(shell find app web i18n content public -type f -name '* *' -printf '%h\n' 2>/dev/null | sort -u) \
	context/tovik.config.json next.config.ts tsconfig.json package-lock.json \
	$(wildcard postcss.config.*)

.PHONY: run test deps web cpp test-cpp test-web test-e2e test-backend clean

deps:
	@tools/install-deps.sh

# The static export; the stamp tells the C++ build to re-embed the site.
$(BUILD)/web-export.stamp: $(WEB_SOURCES) | deps
	@mkdir -p $(BUILD)
	@echo "Exporting the web application"
	@tools/export-web.sh > $(BUILD)/next-build.log 2>&1 || { cat $(BUILD)/next-build.log; exit 1; }
	@touch $@

web: deps $(BUILD)/web-export.stamp

$(BUILD)/build.ninja: CMakeLists.txt | deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

cpp: web $(BUILD)/build.ninja
	@cmake --build $(BUILD)

run: cpp
	@tools/run.sh

test: cpp
	@tools/run-tests.sh

clean:
	rm -rf $(BUILD) out .next
