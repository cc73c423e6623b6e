// The game's page in a headless browser on a phone-sized touch screen: it loads, shows the title,
// PLAY opens the first level, a drag of a finger swaps two jewels, the level can be won by touch,
// and the progress is still there after a reload. A damaged saved game is set aside.
//   node --test tests/web/page.test.mjs      (VELDANE_PAGE_DIR: the built page, default build/web)
// Pictures go to VELDANE_SHOTS_DIR (default build/web/shots); figures are printed as "figure: ...".
// Without a chromium on the machine (VELDANE_CHROMIUM names one) the tests say so and are skipped.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, findChromium, sleep } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.VELDANE_PAGE_DIR || path.join(root, 'build/web');
const shots = process.env.VELDANE_SHOTS_DIR || path.join(root, 'build/web/shots');
const phone = { width: 390, height: 844 };
const CANVAS = { width: 720, height: 1280 };
const chromium = findChromium();
let skip = chromium ? false : 'no chromium on this machine (Debian: apt-get install chromium, or set VELDANE_CHROMIUM)';
// A browser that is there but cannot start on this machine (before any page of ours is loaded)
// is a missing part too, not a fault of the game.
let browser = null;
if (!skip) {
  try {
    browser = await Browser.launch(chromium, ['--enable-unsafe-swiftshader', '--use-angle=swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--autoplay-policy=user-gesture-required']);
  } catch (e) {
    skip = `chromium does not start on this machine: ${e.message}`;
  }
}
// The page draws with WebGL; a browser that offers none here cannot show it at all.
if (browser) {
  const blank = await browser.newPage(phone);
  const webgl = await blank.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
  await blank.close();
  if (!webgl) {
    skip = 'the chromium of this machine offers no WebGL';
    await browser.close();
    browser = null;
  }
}
if (skip) console.log(`page tests skipped: ${skip}`);

let server;
let baseUrl;

before(async () => {
  if (skip) return;
  mkdirSync(shots, { recursive: true });
  // A free port, chosen by the server itself and read from its first line.
  server = spawn('python3', ['-u', '-c', `
import functools, http.server, socketserver, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=sys.argv[1])
with socketserver.TCPServer(("127.0.0.1", 0), handler) as httpd:
    print(httpd.server_address[1], flush=True)
    httpd.serve_forever()
`, pageDir], { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => resolve(Number(String(d).trim())));
    server.once('exit', (code) => reject(new Error(`the page server stopped (${code})`)));
  });
  baseUrl = `http://127.0.0.1:${port}/index.html`;
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

// A fresh page with its own storage. The game's warnings and notes ("W: ", "I: ") reach the
// console's error stream too; only what is left there is an error.
async function phonePage() {
  const page = await browser.newPage(phone);
  page.gameErrors = () => page.errors.filter((e) => !/^[WI]: /.test(e));
  return page;
}

const state = (page) => page.evaluate(() => (window.Module && Module.veldaneState ? Module.veldaneState() : null));

async function waitFor(page, what, predicate, timeout = 60000) {
  const start = Date.now();
  let last = null;
  while (Date.now() - start < timeout) {
    last = await state(page);
    if (last && predicate(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}; errors ${page.gameErrors().join(' | ')}`);
}

// Canvas pixels (the game's 720 x 1280) to page points: the canvas fills the page and the game
// is letterboxed inside it.
async function toPage(page, p) {
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const scale = Math.min(box.w / CANVAS.width, box.h / CANVAS.height);
  return {
    x: box.x + (box.w - CANVAS.width * scale) / 2 + p.x * scale,
    y: box.y + (box.h - CANVAS.height * scale) / 2 + p.y * scale,
  };
}

async function tapButton(page, name) {
  const at = await page.evaluate((n) => Module.veldaneFind(n), name);
  assert.ok(at, `no ${name} on screen`);
  await page.tap(await toPage(page, at));
}

// A finger pressed on one cell, slid over a few frames onto the next, and lifted.
async function drag(page, from, to) {
  const a = await toPage(page, from);
  const b = await toPage(page, to);
  await page.touch('touchStart', a);
  await sleep(50);
  for (let i = 1; i <= 6; ++i) {
    await page.touch('touchMove', { x: a.x + ((b.x - a.x) * i) / 6, y: a.y + ((b.y - a.y) * i) / 6 });
    await sleep(30);
  }
  await page.touch('touchEnd', b);
}

// The title, PLAY, the first level's lesson read with a tap, and the board ready for a move.
async function openFirstLevel(page) {
  await waitFor(page, 'the title', (s) => s.scene === 'HomeScene' && s.frame > 30);
  await tapButton(page, 'PlayButton');
  await waitFor(page, 'the first lesson', (s) => s.popups.includes('GameTutorialPopUp'), 90000);
  await sleep(500);  // it fades in
  await tapButton(page, 'TapToClose');
  return waitFor(page, 'the first level, ready for a move', (s) => s.level && s.level.started &&
    s.level.settled && !s.level.inputLocked && s.level.swap && s.popups.length === 0, 90000);
}

test('the page plays on a phone by touch and keeps the progress across a reload', { skip }, async () => {
  const page = await phonePage();
  const t0 = Date.now();
  await page.goto(baseUrl);
  await waitFor(page, 'the first frame', (s) => s.frame > 0);
  console.log(`figure: first frame ${Date.now() - t0} ms after the page was asked for`);
  const title = await waitFor(page, 'the title', (s) => s.scene === 'HomeScene' && s.frame > 30);
  assert.equal(title.nextLevel, 1, 'a new player starts at level 1');
  await page.screenshot(path.join(shots, 'title.png'));

  let s = await openFirstLevel(page);
  assert.equal(s.scene, 'GameScene');
  assert.equal(s.level.number, 1);

  // Frames per second on the level, at rest and in play, under the software GL of the browser.
  const f0 = s.frame;
  const w0 = Date.now();
  await sleep(3000);
  s = await state(page);
  console.log(`figure: ${(((s.frame - f0) * 1000) / (Date.now() - w0)).toFixed(1)} frames/s on level 1 at ${phone.width}x${phone.height}`);

  // One drag, one move spent.
  const before = s.level.movesLeft;
  await drag(page, s.level.swap.from, s.level.swap.to);
  s = await waitFor(page, 'the move to be spent', (t) => t.level && t.level.movesLeft !== before, 10000);
  assert.equal(s.level.movesLeft, before - 1, 'a drag makes exactly one move');
  await page.screenshot(path.join(shots, 'level.png'));

  // Played on by touch until the level is won (the win stores the progress). The swaps are the
  // game's own hints, not a plan: a board that runs out of moves is dealt again by a reload (a
  // new seed) and played from the title, a few times at most.
  const playOn = async () => {
    for (let moves = 0; moves < 40; ++moves) {
      const t = await waitFor(page, 'the board to settle or the level to end',
        (u) => u.nextLevel > 1 || u.popups.length > 0 || (u.level && u.level.settled && !u.level.inputLocked && u.level.swap), 60000);
      if (t.nextLevel > 1 || t.popups.length > 0) return;
      const left = t.level.movesLeft;
      await drag(page, t.level.swap.from, t.level.swap.to);
      await waitFor(page, 'the move', (u) => !u.level || u.level.movesLeft !== left || u.popups.length > 0, 10000);
    }
  };
  await playOn();
  for (let deal = 1; deal < 4; ++deal) {
    s = await waitFor(page, 'the level to end', (t) => t.nextLevel > 1 || t.popups.length > 0, 60000);
    if (!s.popups.includes('GameOutOfMovesPopUp')) break;
    console.log(`level 1 lost on deal ${deal}; dealt again`);
    await page.reload();
    await openFirstLevel(page);
    await playOn();
  }
  s = await waitFor(page, 'the win popup', (t) => t.popups.includes('WinPopup') && t.nextLevel === 2, 60000);
  await sleep(1500);  // the popup's entrance
  await page.screenshot(path.join(shots, 'win-popup.png'));
  // Two more writes to the browser's storage from here: one of them began after the win was saved.
  const saves = await page.evaluate(() => Module.veldaneSaves);
  await page.waitFor('two more writes', (n) => Module.veldaneSaves >= n + 2, saves, 20000);

  await page.reload();
  s = await waitFor(page, 'the title after the reload', (t) => t.scene === 'HomeScene' && t.frame > 30);
  assert.equal(s.nextLevel, 2, 'the won level is remembered');
  assert.deepEqual(page.gameErrors(), []);
  await page.close();
});

test('a damaged saved game is set aside and the game starts fresh with a notice', { skip }, async () => {
  const page = await phonePage();
  await page.goto(baseUrl);
  await waitFor(page, 'the title', (s) => s.scene === 'HomeScene' && s.frame > 10);
  // Garbage where the profile was (and no journal beside it, which would still hold good pages),
  // written to the browser's storage as the game itself would.
  await page.evaluate(() => new Promise((resolve, reject) => {
    for (const f of ['settings.db-wal', 'settings.db-shm']) {
      if (FS.analyzePath('/profile/' + f).exists) FS.unlink('/profile/' + f);
    }
    FS.writeFile('/profile/settings.db', 'this is no saved game '.repeat(200));
    FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
  }));
  await page.reload();
  const s = await waitFor(page, 'the title after the reload', (t) => t.scene === 'HomeScene' && t.frame > 10);
  assert.equal(s.nextLevel, 1);
  const files = await page.evaluate(() => FS.readdir('/profile'));
  assert.ok(files.some((f) => f.startsWith('settings.db.corrupt-')), `the damaged file is kept aside: ${files}`);
  const start = Date.now();
  while (!(await page.shown('#notice')) && Date.now() - start < 5000) await sleep(100);
  assert.ok(await page.shown('#notice'), 'the notice is on screen');
  assert.match(await page.evaluate(() => document.getElementById('notice').textContent), /damaged/);
  assert.ok(page.errors.some((e) => /damaged/.test(e)), 'the log says what happened');
  await page.close();
});

test('a file that goes while the storage is written does not stop the write', { skip }, async () => {
  const page = await phonePage();
  await page.goto(baseUrl);
  await waitFor(page, 'the title', (s) => s.scene === 'HomeScene' && s.frame > 10);
  // Between two writes (the title saves nothing more), a journal comes and goes as SQLite's do:
  // the folder is listed with it, and it is gone when the write reaches it.
  const saves = await page.evaluate(() => new Promise((resolve) => {
    let seen = Module.veldaneSaves;
    const quiet = setInterval(() => {
      if (Module.veldaneSaves !== seen) {
        seen = Module.veldaneSaves;
        return;
      }
      clearInterval(quiet);
      FS.writeFile('/profile/kept.txt', 'kept');
      FS.writeFile('/profile/settings.db-journal', 'fleeting');
      Module.veldanePersist();
      FS.unlink('/profile/settings.db-journal');
      resolve(seen);
    }, 300);
  }));
  await page.waitFor('the write', (n) => Module.veldaneSaves > n, saves, 15000);
  assert.deepEqual(page.gameErrors(), []);
  await page.reload();
  await waitFor(page, 'the title after the reload', (t) => t.scene === 'HomeScene' && t.frame > 10);
  const files = await page.evaluate(() => FS.readdir('/profile'));
  assert.ok(files.includes('kept.txt'), `the file written with it is stored: ${files}`);
  assert.ok(!files.includes('settings.db-journal'), `the journal that went is not brought back: ${files}`);
  await page.close();
});

test('the quit popup opens its link in a new tab; leaving stops the game and the page offers to sail again', { skip }, async () => {
  const page = await phonePage();
  await page.goto(baseUrl);
  await waitFor(page, 'the title', (s) => s.scene === 'HomeScene' && s.frame > 30);
  await tapButton(page, 'QuitButton');
  await waitFor(page, 'the quit popup', (s) => s.popups.length === 1);
  await sleep(1000);  // its entrance; presses during it are not taken
  // Its other button opens the game's link in a new tab (the tab is only noted here).
  await page.evaluate(() => {
    window.opened = [];
    window.open = (...args) => {
      window.opened.push(args);
      return null;
    };
  });
  await tapButton(page, 'MoreGamesButton');
  await page.waitFor('a tab to be asked for', () => window.opened.length > 0, undefined, 5000);
  assert.deepEqual(await page.evaluate(() => window.opened),
    [['https://veldane.example/more-games', '_blank', 'noopener']]);
  await tapButton(page, 'QuitButton');  // the popup's own, drawn over the title's
  await page.waitFor('the page to offer another voyage', () => document.getElementById('loading').style.display === 'flex', undefined, 10000);
  assert.match(await page.evaluate(() => document.getElementById('status').textContent), /sail again/);
  const stopped = (await state(page)).frame;
  await sleep(500);
  assert.equal((await state(page)).frame, stopped, 'no frames run after the game has ended');
  const button = await page.shown('#loading');
  assert.ok(button, 'the offer is on screen');
  await page.loading(() => page.click(button));
  await waitFor(page, 'the title again', (s) => s.scene === 'HomeScene' && s.frame > 10);
  assert.deepEqual(page.gameErrors(), []);
  await page.close();
});
