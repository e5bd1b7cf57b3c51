// Paste and copy in the desktop program with the real X clipboard, owned by another program (xclip), and
// real key events: the web view hands a paste over without images or the X text formats.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Shell, keys, waitFor, windowOrigin, windowWidth, windowsNamed, xdotool } from './driver.mjs';
import { noisyPng } from './pictures.mjs';

let shell;
let main;
let dir;
let owner = null;

// Another program owns the clipboard and offers `data` under the one format `target` only.
async function offer(target, data) {
  owner?.kill();
  const file = join(dir, 'offered');
  writeFileSync(file, data);
  owner = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', target, '-i', file], {
    stdio: 'ignore',
  });
  await waitFor(`the clipboard to offer ${target}`, () => {
    try {
      return execFileSync('xclip', ['-selection', 'clipboard', '-o', '-t', 'TARGETS'], {
        encoding: 'utf8',
        timeout: 2000,
      }).includes(target);
    } catch {
      return false;
    }
  });
}

const readClipboard = () =>
  execFileSync('xclip', ['-selection', 'clipboard', '-o', '-t', 'UTF8_STRING'], {
    encoding: 'utf8',
    timeout: 5000,
  });

// A child topic of the sample, selected alone, and what the page shows and stores of it.
async function selectTopic() {
  const id = await shell.exec(`const box = [...document.querySelectorAll('.qv-node')].find(
      (b) => !b.classList.contains('is-root') && b.querySelector('.qv-node__text').textContent.trim() !== '');
    box.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0 }));
    box.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, button: 0 }));
    return box.getAttribute('data-node-id');`);
  await waitFor('the selection', () =>
    shell.exec(
      `return document.querySelector('.qv-node[data-node-id="${id}"]').classList.contains('is-selected')`,
    ),
  );
  return id;
}

const topic = (id) =>
  shell.exec(`const box = document.querySelector('.qv-node[data-node-id="${id}"]');
    const img = box.querySelector('img');
    return { text: box.querySelector('.qv-node__text').textContent, image: img ? img.getAttribute('src').split(',')[0] : null,
             editing: box.classList.contains('is-editing') };`);

// A real click on the first element that matches, once it has come to rest: the map may still be moving
// into its new layout after a picture left a topic.
async function click(selector) {
  const at = () =>
    shell.exec(
      `const r = document.querySelector(arguments[0]).getBoundingClientRect();
       return [Math.round(r.x + Math.min(r.width / 2, 40)), Math.round(r.y + r.height / 2)];`,
      selector,
    );
  let last = null;
  const [x, y] = await waitFor(
    `${selector} at rest`,
    async () => {
      const now = await at();
      const still = last && now[0] === last[0] && now[1] === last[1];
      last = now;
      return still ? now : null;
    },
    20000,
    250,
  );
  const origin = windowOrigin(main);
  xdotool('mousemove', String(origin.x + x), String(origin.y + y));
  // A user points before clicking: a box pointed at for the first time draws its hover controls.
  await sleep(200);
  xdotool('click', '1');
}

// The stored picture's size, and the blue of its last pixel once it has been drawn. The box draws a copy
// sized for the screen; the inspector's preview, beside the selected topic, shows the stored picture.
const storedPicture = (id) =>
  shell.run(`if (!document.querySelector('.qv-node[data-node-id="${id}"] img')) return null;
    if (!document.querySelector('.qv-inspector'))
      document.querySelector('.qv-topbar button[aria-label="Node properties"]').click();
    await new Promise((shown) => requestAnimationFrame(shown));
    const img = document.querySelector('.qv-image-section__preview');
    if (!img) return null;
    await img.decode();
    const c = document.createElement('canvas'); c.width = img.naturalWidth; c.height = img.naturalHeight;
    const g = c.getContext('2d'); g.drawImage(img, 0, 0);
    return { width: c.width, height: c.height, lastBlue: g.getImageData(c.width - 1, c.height - 1, 1, 1).data[2],
             focus: document.activeElement.className || document.activeElement.tagName };`);

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'sorvia-clipboard-'));
  shell = await new Shell().start();
  main = await shell.mainWindow();
  await waitFor('the map', () => shell.exec("return !!document.querySelector('.qv-node.is-root')"));
  await sleep(1000);
});

after(async () => {
  owner?.kill();
  await shell?.stop();
});

test('the page reads the clipboard only inside a paste the user pressed', async () => {
  await offer('UTF8_STRING', 'secret');
  const got = await shell.invoke('plugin:clipboard|read_text');
  assert.deepEqual(got, { ok: false, e: 'the clipboard is read only inside a paste the user pressed' });
});

test('an image on the clipboard goes onto the selected topic as one undoable step', async () => {
  // The page's own encoder makes the JPEG, so no image file needs to ship with the tests.
  const jpeg = await shell.exec(`const c = document.createElement('canvas'); c.width = 30; c.height = 20;
    const g = c.getContext('2d'); g.fillStyle = '#c33'; g.fillRect(0, 0, 30, 20);
    return c.toDataURL('image/jpeg').split(',')[1];`);
  const png = await shell.exec(`const c = document.createElement('canvas'); c.width = 24; c.height = 16;
    c.getContext('2d').fillRect(0, 0, 8, 8); return c.toDataURL('image/png').split(',')[1];`);
  for (const [target, base64, stored] of [
    ['image/png', png, 'data:image/png;base64'],
    ['image/jpeg', jpeg, 'data:image/jpeg;base64'],
  ]) {
    const id = await selectTopic();
    const before = await topic(id);
    assert.equal(before.image, null);
    await offer(target, Buffer.from(base64, 'base64'));
    keys(main, 'ctrl+v');
    const after = await waitFor(`the ${target} on the topic`, async () => {
      const t = await topic(id);
      return t.image ? t : null;
    });
    assert.deepEqual(after, { ...before, image: stored });
    keys(main, 'ctrl+z');
    await waitFor('the image undone', async () => (await topic(id)).image === null);
  }
});

test("the clipboard's text reaches the topic's field under every usual text format, and copy reaches the clipboard", async () => {
  const id = await selectTopic();
  const original = (await topic(id)).text;
  for (const [target, key, pasted] of [
    ['UTF8_STRING', 'ctrl+v', ' café'],
    ['STRING', 'shift+Insert', ' à la carte'],
    ['text/plain;charset=utf-8', 'ctrl+v', ' naïve'],
    // Without a charset the toolkit reads the bytes as Latin-1, as X programs agree.
    ['text/plain', 'shift+Insert', ' plain'],
  ]) {
    await offer(target, target === 'STRING' ? Buffer.from(pasted, 'latin1') : pasted);
    keys(main, 'F2');
    await waitFor('the edit', async () => (await topic(id)).editing);
    keys(main, 'End', key);
    await waitFor(`the text under ${target}`, async () => (await topic(id)).text.endsWith(pasted));
    keys(main, 'Return');
    const stored = await waitFor('the stored text', async () => {
      const t = await topic(id);
      return t.editing ? null : t.text;
    });
    assert.equal(stored, `${original}${pasted}`, `${target} with ${key}`);
    keys(main, 'ctrl+z');
    await waitFor('the text undone', async () => (await topic(id)).text === original);
  }

  // The field opens with its whole text selected.
  for (const key of ['ctrl+c', 'ctrl+x']) {
    await offer('UTF8_STRING', 'something else');
    keys(main, 'F2');
    await waitFor('the edit', async () => (await topic(id)).editing);
    keys(main, key);
    await waitFor(`${key} on the clipboard`, () => readClipboard() === original);
    keys(main, 'Escape');
    await waitFor('the edit ended', async () => !(await topic(id)).editing);
    keys(main, 'ctrl+z');
    await waitFor('the text as before', async () => (await topic(id)).text === original);
  }
});

test('a picture on the clipboard lands on the topic selected in the outline or on the map, camera-sized too', async () => {
  const large = noisyPng(4000, 3000);
  assert.ok(large.length > 12e6, `the picture is ${large.length} bytes`);
  for (const [name, bytes, where, width, height] of [
    ['a small picture', noisyPng(120, 80), 'outline', 120, 80],
    ['a large picture', large, 'outline', 1920, 1440],
    ['a large picture', large, 'map', 1920, 1440],
  ]) {
    // A topic not selected yet, whose text shows both on the map and in the outline where it is clicked.
    const id = await shell.exec(`const hits = (el, owner) => { const r = el.getBoundingClientRect();
        const at = document.elementFromPoint(r.x + Math.min(r.width / 2, 40), r.y + r.height / 2);
        return !!at && at.closest(owner) === el.closest(owner); };
      return [...document.querySelectorAll('.qv-outline__row:not(.is-root):not(.is-active) .qv-outline__text')]
        .map((text) => [text, document.querySelector('.qv-node[data-node-id="' + text.closest('.qv-outline__row').dataset.rowId + '"]')])
        .find(([text, box]) => box && !box.querySelector('img') && hits(text, '.qv-outline__row') &&
          hits(box.querySelector('.qv-node__text'), '.qv-node'))[0].closest('.qv-outline__row').dataset.rowId`);
    await click(
      where === 'map'
        ? `.qv-node[data-node-id="${id}"] .qv-node__text`
        : `.qv-outline__row[data-row-id="${id}"] .qv-outline__text`,
    );
    await waitFor(`the topic selected on the ${where}`, () =>
      shell.exec(
        `return document.querySelector('.qv-node[data-node-id="${id}"]').classList.contains('is-selected')`,
      ),
    );
    await offer('image/png', bytes);
    keys(main, 'ctrl+v');
    const stored = await waitFor(
      `${name} on the topic selected on the ${where}`,
      () => storedPicture(id),
      30000,
    );
    assert.deepEqual(
      { width: stored.width, height: stored.height, lastBlue: stored.lastBlue },
      { width, height, lastBlue: 200 },
      `${name} selected on the ${where} (focus on ${stored.focus})`,
    );
    keys(main, 'ctrl+z');
    await waitFor('the picture undone', async () => (await storedPicture(id)) === null);
  }
});

test('a picture that does not decode is refused with a message, and the window answers after it', async () => {
  const id = await selectTopic();
  // A PNG's signature over bytes that are no picture.
  await offer('image/png', Buffer.concat([noisyPng(4, 4).subarray(0, 8), Buffer.alloc(5000, 7)]));
  // What the page tells the native message, kept on the way to it.
  await shell.exec(`const show = window.alert; window.__told = [];
    window.alert = (text) => { window.__told.push(String(text)); show(text); };`);
  keys(main, 'ctrl+v');
  const [told] = await waitFor('the page to tell', () =>
    shell.exec('return window.__told.length && window.__told'),
  );
  assert.match(told, /^The picture on the clipboard could not be added: ./);
  // The message: a dialog-sized window beside the main one.
  const message = await waitFor('the message', () =>
    windowsNamed('Sorvia').find((w) => {
      try {
        return w !== main && windowWidth(w) > 50;
      } catch {
        return false; // gone meanwhile
      }
    }),
  );
  assert.equal((await topic(id)).image, null);
  await sleep(400);
  keys(message, 'Return');
  await waitFor('the message to close', () => windowsNamed('Sorvia').length === 1);
  keys(main, 'F2');
  await waitFor('the edit', async () => (await topic(id)).editing);
  keys(main, 'Escape');
  await waitFor('the edit ended', async () => !(await topic(id)).editing);
});
