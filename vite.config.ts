import { defineConfig } from 'vitest/config';
import type { Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('./web/workspace', import.meta.url));

/**
 * The page script puts the stored theme in force before React draws; holding the first frame until it has
 * run keeps a dark start from showing the light colours first. The policy admits no inline script that
 * could do it earlier, and the build writes the script tag anew, so the attribute is added to its output.
 */
function renderBlockingPageScript(): Plugin {
  return {
    name: 'render-blocking-page-script',
    transformIndexHtml: {
      order: 'post',
      handler: (html) => html.replaceAll('<script type="module"', '<script type="module" blocking="render"'),
    },
  };
}

export default defineConfig({
  root,
  base: './',
  plugins: [react(), renderBlockingPageScript()],
  build: {
    outDir: fileURLToPath(new URL('./dist', import.meta.url)),
    emptyOutDir: true,
    // Scripts must be files: the shell's policy admits scripts only by hash.
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
  },
  server: { host: '127.0.0.1', port: 5173, strictPort: true },
  test: {
    root: fileURLToPath(new URL('.', import.meta.url)),
    include: ['web/**/*.test.{ts,tsx}', 'shell/src/bridge/page/*.test.js'],
    environment: 'node',
    passWithNoTests: true,
  },
});
