import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { TestProject } from 'vitest/node';
import { serveDirectory } from './staticServer';

declare module 'vitest' {
  export interface ProvidedContext {
    pageUrl: string;
  }
}

const distDir = fileURLToPath(new URL('../../dist', import.meta.url));

export default async function setup(project: TestProject) {
  if (!existsSync(`${distDir}/index.html`)) {
    throw new Error('dist/index.html is missing: build the page first (make page)');
  }
  const server = await serveDirectory(distDir);
  project.provide('pageUrl', server.url);
  return server.close;
}
