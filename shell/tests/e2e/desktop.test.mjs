// The desktop program on desktops set up unlike the test machine's: the input method module GTK would pick
// in a Chinese locale, a second start on the same data folder, and the desktop's light or dark setting.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  Shell,
  answerSettledChooser,
  keys,
  waitFor,
  windowOrigin,
  windowsNamed,
  xdotool,
} from './driver.mjs';

const pixelsTool = process.env.SORVIA_WINDOW_PIXELS;

// What the X server shows of a region of the window, as a digest: the pixels a user sees.
function picture(window, { x, y, width, height }) {
  const ppm = execFileSync(pixelsTool, [window, ...[x, y, width, height].map(String)], {
    maxBuffer: 1 << 26,
  });
  return createHash('sha256').update(ppm).digest('hex');
}

// The element's box in window pixels (the web view fills the window).
async function regionOf(shell, selector) {
  const [x, y, width, height, scale] = await shell.exec(
    `const box = document.querySelector(arguments[0]).getBoundingClientRect();
     return [box.x, box.y, box.width, box.height, window.devicePixelRatio];`,
    selector,
  );
  return {
    x: Math.floor(x * scale),
    y: Math.floor(y * scale),
    width: Math.ceil(width * scale),
    height: Math.ceil(height * scale),
  };
}

const selectedTopic = '.qv-node.is-selected';
const topicText = () => `return document.querySelector('${selectedTopic} .qv-node__text')?.textContent`;

// Renames the selected topic with real keys: F2, the letters, Enter. A window that has only just mapped
// may not take the first key yet, so F2 goes again until the editor is open.
async function renameSelected(shell, window, text) {
  await waitFor(
    'the topic editor',
    async () => {
      if (await shell.exec("return document.activeElement?.closest('.qv-node') != null")) return true;
      keys(window, 'F2');
      return false;
    },
    20000,
    500,
  );
  keys(window, { type: text }, 'Return');
  await waitFor('the renamed topic', async () => (await shell.exec(topicText())) === text);
}

const chinese = { LANG: 'zh_CN.UTF-8' };

// The engine's overlay scroll bar took the presses on the lower part of every tab once the tabs overflowed.
test('with more tabs than the strip shows, a press anywhere on a tab reaches it, and the wheel scrolls them', async () => {
  const shell = await new Shell().start();
  try {
    const window = await shell.mainWindow();
    await waitFor('the map', () => shell.exec("return !!document.querySelector('.qv-canvas .qv-node')"));
    for (let i = 0; i < 20; i++) {
      await shell.exec(`window.dispatchEvent(new KeyboardEvent('keydown',
        { key: 't', code: 'KeyT', ctrlKey: true, altKey: true, bubbles: true }));
        document.activeElement?.blur?.();`);
    }
    await waitFor('the tabs', () => shell.exec("return document.querySelectorAll('.qv-tab').length === 21"));
    const strip = '.qv-tabbar__scroll';
    const shown = () =>
      shell.exec(
        `const strip = document.querySelector(arguments[0]).getBoundingClientRect();
        const tab = document.querySelector('.qv-tab.is-active').getBoundingClientRect();
        return { scrolled: document.querySelector(arguments[0]).scrollLeft, activeInView: tab.left >= strip.left && tab.right <= strip.right };`,
        strip,
      );
    const before = await shown();
    assert.ok(before.scrolled > 0 && before.activeInView, JSON.stringify(before));
    const hits =
      await shell.exec(`const box = document.querySelector('.qv-tab.is-active').getBoundingClientRect();
      return [0.2, 0.5, 0.8, 0.95].map((f) =>
        document.elementFromPoint(box.left + box.width / 2, box.top + box.height * f)?.closest('.qv-tab') != null);`);
    assert.deepEqual(hits, [true, true, true, true]);
    const { x, y } = await regionOf(shell, strip);
    const origin = windowOrigin(window);
    xdotool('mousemove', '--sync', String(origin.x + x + 40), String(origin.y + y + 10));
    for (let notch = 0; notch < 5; notch++) xdotool('click', '4');
    await waitFor('the strip scrolled back', async () => (await shown()).scrolled < before.scrolled);
  } finally {
    await shell.stop();
  }
});

// GTK names the buttons in the desktop's language; the title is the program's own.
test('in a Chinese locale the file dialogs are titled in Chinese', async () => {
  const shell = await new Shell({ env: chinese }).start();
  try {
    await waitFor('the map', () => shell.exec("return !!document.querySelector('.qv-canvas .qv-node')"));
    assert.ok(await shell.clickSoon('.qv-open-menu > button'));
    await waitFor('the Open menu', () =>
      shell.exec("return !!document.querySelector('.qv-open-menu__primary')"),
    );
    assert.ok(await shell.clickSoon('.qv-open-menu__primary'));
    await answerSettledChooser('打开', null);
    assert.ok(await shell.clickSoon('.qv-topbar__center button', '保存'));
    await answerSettledChooser('保存', null);
  } finally {
    await shell.stop();
  }
});

for (const { name, env } of [
  { name: 'GTK picking its own module', env: {} },
  { name: 'the X input method asked for', env: { GTK_IM_MODULE: 'xim' } },
]) {
  test(`in a Chinese locale, with ${name}, a renamed topic shows and the window keeps painting`, async () => {
    const shell = await new Shell({ env: { ...chinese, ...env } }).start();
    try {
      const window = await shell.mainWindow();
      const topic = await regionOf(shell, selectedTopic);
      const before = picture(window, topic);
      await renameSelected(shell, window, 'hello');
      await waitFor('the typed text on screen', () => picture(window, topic) !== before);
      // The frame readout goes on changing, so the window repaints after the field has had the focus.
      const hud = await regionOf(shell, '.qv-hud');
      let last = picture(window, hud);
      for (let change = 0; change < 3; change++) {
        await waitFor('the frame readout to change', () => {
          const now = picture(window, hud);
          if (now === last) return false;
          last = now;
          return true;
        });
      }
    } finally {
      await shell.stop();
    }
  });
}

// The program run directly, as a user's second start is, on the first one's folders.
function startAgain(shell) {
  const child = spawn(process.env.SORVIA_BIN, [], {
    stdio: ['ignore', 'ignore', 'pipe'],
    env: {
      ...process.env,
      XDG_DATA_HOME: join(shell.dataRoot, 'data'),
      XDG_CACHE_HOME: join(shell.dataRoot, 'cache'),
      XDG_CONFIG_HOME: join(shell.dataRoot, 'config'),
    },
  });
  const run = { child, stderr: '', ended: null };
  child.stderr.on('data', (chunk) => (run.stderr += chunk));
  child.on('exit', (code) => (run.ended = { code }));
  return run;
}

test('a second start on the same data folder presents the running window and ends', async () => {
  const shell = await new Shell().start();
  try {
    const window = await shell.mainWindow();
    await renameSelected(shell, window, 'unsaved work');
    const second = startAgain(shell);
    try {
      const { code } = await waitFor('the second start to end', () => second.ended);
      assert.equal(code, 0, second.stderr);
    } finally {
      second.child.kill('SIGKILL');
    }
    // No second window and no recovery question ever showed: only the first window is there.
    assert.deepEqual(windowsNamed('Sorvia'), [window]);
    assert.equal(await shell.exec(topicText()), 'unsaved work');
    assert.equal(await shell.exec("return !!document.querySelector('.qv-tab.is-active.is-dirty')"), true);
  } finally {
    await shell.stop();
  }
});

test('a second start while the running one does not answer says so and ends', async () => {
  const shell = await new Shell().start();
  const window = await shell.mainWindow();
  const pid = xdotool('getwindowpid', window);
  process.kill(Number(pid), 'SIGSTOP');
  const second = startAgain(shell);
  try {
    const dialog = await waitFor('the dialog of the second start', () =>
      windowsNamed('Sorvia').find((id) => id !== window),
    );
    keys(dialog, 'Return');
    const { code } = await waitFor('the second start to end', () => second.ended);
    assert.equal(code, 1);
  } finally {
    second.child.kill('SIGKILL');
    process.kill(Number(pid), 'SIGCONT');
    await shell.stop();
  }
});

// The desktop's setting as GSettings keeps it, in a key file the program's own settings folder holds.
function withColorScheme(shell, scheme) {
  const folder = join(shell.dataRoot, 'config', 'glib-2.0', 'settings');
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'keyfile'), `[org/gnome/desktop/interface]\ncolor-scheme='${scheme}'\n`);
}

const pageTheme = (shell) =>
  shell.exec(
    "return [matchMedia('(prefers-color-scheme: dark)').matches, document.documentElement.getAttribute('data-theme')]",
  );

for (const { scheme, dark, then } of [
  { scheme: 'prefer-dark', dark: true, then: 'default' },
  { scheme: 'default', dark: false, then: 'prefer-dark' },
  { scheme: 'prefer-light', dark: false, then: 'prefer-dark' },
]) {
  test(`with the desktop at ${scheme} the page starts ${dark ? 'dark' : 'light'} and follows a change`, async () => {
    const shell = new Shell({ env: { GSETTINGS_BACKEND: 'keyfile' } });
    withColorScheme(shell, scheme);
    await shell.start();
    try {
      assert.deepEqual(await pageTheme(shell), [dark, dark ? 'dark' : null]);
      withColorScheme(shell, then);
      await waitFor('the page to follow the desktop', async () => (await pageTheme(shell))[0] === !dark);
      assert.deepEqual(await pageTheme(shell), [!dark, dark ? null : 'dark']);
    } finally {
      await shell.stop();
    }
  });
}
