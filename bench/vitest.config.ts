import { defineConfig } from 'vitest/config';
import { fileURLToPath } from 'node:url';

export default defineConfig({
  test: {
    root: fileURLToPath(new URL('..', import.meta.url)),
    include: ['bench/**/*.perf.ts'],
    environment: 'node',
    testTimeout: 90 * 60 * 1000,
    hookTimeout: 10 * 60 * 1000,
    fileParallelism: false,
    reporters: ['verbose'],
  },
});
