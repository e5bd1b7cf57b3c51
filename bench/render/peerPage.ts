// A page that shows a tree in the benchmark's peer view, served like our own page.
import { copyFile, mkdir, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';

const DRIVER = `import MindElixir from './MindElixir.js';
window.peerLoad = (data) => {
  const el = document.getElementById('map');
  el.innerHTML = '';
  const mind = new MindElixir({ el, direction: MindElixir.SIDE, toolBar: false, contextMenu: false });
  window.peer = mind;
  window.peerE = MindElixir.E;
  mind.init(data);
};
`;

const HTML = `<!doctype html>
<html lang="en"><head><meta charset="UTF-8"><title>peer</title>
<link rel="stylesheet" href="MindElixir.css">
<style>html,body{margin:0;height:100%}#map{width:100vw;height:100vh}</style>
</head><body><div id="map"></div><script type="module" src="driver.js"></script></body></html>
`;

export async function writePeerPage(dir: string): Promise<void> {
  const require = createRequire(import.meta.url);
  const dist = join(dirname(require.resolve('mind-elixir/package.json')), 'dist');
  await mkdir(dir, { recursive: true });
  await copyFile(join(dist, 'MindElixir.js'), join(dir, 'MindElixir.js'));
  await copyFile(join(dist, 'MindElixir.css'), join(dir, 'MindElixir.css'));
  await writeFile(join(dir, 'driver.js'), DRIVER);
  await writeFile(join(dir, 'index.html'), HTML);
}
