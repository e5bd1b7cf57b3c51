// A page that shows a tree in the benchmark's peer view, served like our own page. Like ours it opens a file
// with Ctrl+O through a detached file input, in its own tree form; its viewport gets our viewport's place
// and size (from the query), its boxes our box model, its gaps ours, and its wheel our wheel steps, so both
// views draw the same boxes at the same scale. With "input=attached" in the query the input is put in the
// document instead and not clicked: the desktop program's web driver answers no file chooser, so it hands
// the file to that input itself. Run as a script (`node peerPage.mjs <folder>`) it writes the page there,
// which is how the benchmark's build of the desktop program gets it.
import { copyFile, mkdir, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

/** Our zoom limits and Ctrl+wheel factor, so a zoom visits the same scales in both views. */
export const PEER_SCALE_LIMITS = { min: 0.15, max: 4 };
export const WHEEL_ZOOM_FACTOR = 0.92;

const DRIVER = `import MindElixir from './MindElixir.js';
const q = new URLSearchParams(location.search);
const map = document.getElementById('map');
for (const [k, v] of [['left', 'x'], ['top', 'y'], ['width', 'w'], ['height', 'h']]) {
  if (q.has(v)) map.style[k] = q.get(v) + 'px';
}
const theme = {
  ...MindElixir.THEME,
  cssVar: {
    ...MindElixir.THEME.cssVar,
    '--node-gap-x': '28px',
    '--node-gap-y': '0px',
    '--main-gap-x': '28px',
    '--main-gap-y': '6px',
    '--map-padding': '0px',
  },
};
const SCALE = ${JSON.stringify(PEER_SCALE_LIMITS)};
const FACTOR = ${WHEEL_ZOOM_FACTOR};
function show(data) {
  map.innerHTML = '';
  const mind = new MindElixir({
    el: map,
    direction: MindElixir.SIDE,
    toolBar: false,
    contextMenu: false,
    theme,
    scaleMin: SCALE.min,
    scaleMax: SCALE.max,
    handleWheel: (e) => {
      e.preventDefault();
      if (e.ctrlKey || e.metaKey) {
        const next = Math.min(SCALE.max, Math.max(SCALE.min, mind.scaleVal * (e.deltaY > 0 ? FACTOR : 1 / FACTOR)));
        if (next !== mind.scaleVal) mind.scale(next, { x: e.clientX, y: e.clientY });
      } else mind.move(-e.deltaX, -e.deltaY);
    },
  });
  window.peer = mind;
  return mind.init(data);
}
window.peerAt = (scale) => {
  window.peer.toCenter();
  window.peer.scale(scale);
  return window.peer.scaleVal;
};
window.addEventListener('keydown', (e) => {
  if (!(e.ctrlKey && e.key === 'o')) return;
  e.preventDefault();
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = '.json';
  input.addEventListener('change', async () => {
    const file = input.files && input.files[0];
    if (file) await show(JSON.parse(await file.text()));
  }, { once: true });
  if (q.get('input') !== 'attached') return input.click();
  input.hidden = true;
  input.className = 'peer-file';
  document.querySelector('.peer-file')?.remove();
  document.body.append(input);
});
document.body.dataset.ready = 'true';
`;

const HTML = `<!doctype html>
<html lang="en"><head><meta charset="UTF-8"><title>peer</title>
<link rel="stylesheet" href="MindElixir.css">
<style>
html,body{margin:0;height:100%;overflow:hidden}
#map{position:absolute;left:0;top:0;width:100vw;height:100vh}
#map .me-tpc{
  box-sizing:border-box;display:flex;align-items:center;gap:8px;min-width:56px;min-height:36px;max-width:280px;
  padding:8px 14px;border:1px solid #d2d2d7;border-radius:10px;
  font-family:Inter,"PingFang SC","Source Han Sans SC","Microsoft YaHei",system-ui,sans-serif;
  font-size:14px;font-weight:400;line-height:1.35;letter-spacing:.005em;white-space:normal}
#map .me-root .me-tpc{font-size:16px;font-weight:600}
#map .me-tpc>.text{max-width:250px;overflow-wrap:anywhere;word-break:break-word}
#map .me-tpc>.icons{order:-1;font-size:1em;line-height:1;margin:0}
#map .me-tpc>.icons>span{margin:0}
</style>
</head><body><div id="map"></div><script type="module" src="driver.js"></script></body></html>
`;

/** Writes the peer page's files into `dir`. */
export async function writePeerPage(dir) {
  const require = createRequire(import.meta.url);
  const dist = join(dirname(require.resolve('mind-elixir/package.json')), 'dist');
  await mkdir(dir, { recursive: true });
  await copyFile(join(dist, 'MindElixir.js'), join(dir, 'MindElixir.js'));
  await copyFile(join(dist, 'MindElixir.css'), join(dir, 'MindElixir.css'));
  await writeFile(join(dir, 'driver.js'), DRIVER);
  await writeFile(join(dir, 'index.html'), HTML);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (!process.argv[2]) throw new Error('usage: node peerPage.mjs <folder>');
  await writePeerPage(process.argv[2]);
}
