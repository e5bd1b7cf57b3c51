// The web view's own floor for moving a map: one layer the size of the window, holding 50 boxes, given a
// new transform on every wheel event, the least a pan or a zoom can cost the engine. The wheel follows the
// canvas's rules (a plain wheel pans by its deltas, a Ctrl+wheel zooms by 0.92 per step around the pointer
// within 0.15..4), so the benchmark drives both the same way. Served by the benchmark's build only.
const BOXES = 50;
const COLUMNS = 10;
const ZOOM_STEP = 0.92;
const MIN_SCALE = 0.15;
const MAX_SCALE = 4;

const viewport = document.querySelector('.floor-viewport');
const layer = document.querySelector('.floor-layer');
const view = { tx: 0, ty: 0, scale: 1 };

for (let i = 0; i < BOXES; i++) {
  const box = document.createElement('div');
  box.className = 'floor-box';
  box.textContent = `Topic ${i + 1}`;
  box.style.left = `${20 + (i % COLUMNS) * 125}px`;
  box.style.top = `${30 + Math.floor(i / COLUMNS) * 150}px`;
  layer.append(box);
}

function apply() {
  layer.style.transform = `translate3d(${view.tx}px, ${view.ty}px, 0) scale(${view.scale})`;
}

viewport.addEventListener(
  'wheel',
  (event) => {
    event.preventDefault();
    if (event.ctrlKey) {
      const rect = viewport.getBoundingClientRect();
      const x = event.clientX - rect.left;
      const y = event.clientY - rect.top;
      const factor = event.deltaY > 0 ? ZOOM_STEP : 1 / ZOOM_STEP;
      const next = Math.min(MAX_SCALE, Math.max(MIN_SCALE, view.scale * factor));
      const k = next / view.scale;
      view.tx = x - (x - view.tx) * k;
      view.ty = y - (y - view.ty) * k;
      view.scale = next;
    } else {
      view.tx -= event.deltaX;
      view.ty -= event.deltaY;
    }
    apply();
  },
  { passive: false },
);

/** Puts the layer at `scale`, unmoved, so a gesture starts where the map's gesture started. */
window.benchFloorAt = (scale) => {
  Object.assign(view, { tx: 0, ty: 0, scale });
  apply();
};

apply();
