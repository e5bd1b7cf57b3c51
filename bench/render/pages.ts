// Builds our page and the peer's page into a temporary folder and serves both on 127.0.0.1.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { serveDirectory } from '../../web/e2e/staticServer';
import { writePeerPage } from './peerPage.mjs';

export interface ServedPages {
  oursUrl: string;
  peerUrl: string;
  dir: string;
  close: () => Promise<void>;
}

export async function servePages(): Promise<ServedPages> {
  const dir = await mkdtemp(join(tmpdir(), 'sorvia-render-bench-'));
  // The test runner sets NODE_ENV to "test", which would bundle the development build of React.
  const env = process.env.NODE_ENV;
  process.env.NODE_ENV = 'production';
  try {
    await build({
      mode: 'production',
      configFile: fileURLToPath(new URL('../../vite.config.ts', import.meta.url)),
      logLevel: 'warn',
      // BENCH_KEEP_NAMES=1 leaves the code unminified, so a profile names our own functions.
      build: {
        outDir: join(dir, 'ours'),
        emptyOutDir: true,
        ...(process.env.BENCH_KEEP_NAMES === '1' ? { minify: false } : {}),
      },
    });
  } finally {
    process.env.NODE_ENV = env;
  }
  await writePeerPage(join(dir, 'peer'));
  const ours = await serveDirectory(join(dir, 'ours'));
  const peer = await serveDirectory(join(dir, 'peer'));
  return {
    oursUrl: ours.url,
    peerUrl: peer.url,
    dir,
    close: async () => {
      await ours.close();
      await peer.close();
      await rm(dir, { recursive: true, force: true });
    },
  };
}
