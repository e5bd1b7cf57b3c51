# Every entry point runs setup first, so a fresh machine needs nothing else.
.PHONY: setup run web test bench page test-static test-unit test-e2e

setup:
	@scripts/setup

page: setup
	npx vite build --logLevel warn

web: setup
	npx vite

run: setup
	npx vite

test: setup test-static test-unit test-e2e

test-static:
	npx tsc --noEmit -p tsconfig.json
	npx eslint .
	npx prettier --check .

test-unit:
	npx vitest run

# Browser tests of the built page in Debian's Chromium.
test-e2e: page
	npx vitest run --config web/e2e/vitest.config.ts

bench: setup
	npx vitest run --config bench/vitest.config.ts
