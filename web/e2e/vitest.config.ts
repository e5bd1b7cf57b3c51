import { defineConfig } from 'vitest/config';
import { fileURLToPath } from 'node:url';

export default defineConfig({
  test: {
    root: fileURLToPath(new URL('../..', import.meta.url)),
    include: ['web/e2e/**/*.e2e.ts'],
    environment: 'node',
    globalSetup: ['web/e2e/globalSetup.ts'],
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
