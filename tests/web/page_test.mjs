// The browser build in a real headless Chromium (Debian's) at a phone's viewport with touch:
// the page loads, a touch drag starts and plays level 1, screenshots of the level and of a popup
// are not blank and show the HUD's icons, a reload keeps the level and the jewels, with the local
// service host (SERVICES=its binary) the page's requests reach it, the manifest names icons that
// load at their sizes, and with the server gone the service worker's copy still starts the game.
// usage: node page_test.mjs BUILD_WEB_FOLDER [SCREENSHOT_FOLDER]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const buildFolder = process.argv[2] || 'build/web';
const shotFolder = process.argv[3] || '';
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, deviceScaleFactor: Number(process.env.PIXEL_RATIO || 2), isMobile: true, hasTouch: true };
const TRACE = '/tmp/trace.jsonl';
// Every wait is bounded: a page that hangs fails the test instead of the run.
const LONG_WAIT_MS = 90000;

const failures = [];
function check(condition, what) {
  console.log(`${condition ? 'ok' : 'FAILED'}: ${what}`);
  if (!condition) failures.push(what);
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function traceRows(page) {
  const text = await page.evaluate((file) => {
    try { return FS.readFile(file, { encoding: 'utf8' }); } catch { return ''; }
  }, TRACE);
  return text.split('\n').filter((line) => line).map((line) => JSON.parse(line));
}

// Waits until `test` finds a row of the page's trace; the row, or null after `limit`.
async function waitForRow(page, test, limit = LONG_WAIT_MS) {
  const until = Date.now() + limit;
  while (Date.now() < until) {
    const found = (await traceRows(page)).find(test);
    if (found) return found;
    await sleep(250);
  }
  return null;
}

// Opens the page with extra game options (and `files` written into its file system first) and
// taps "Tap to start"; the milliseconds from the tap to the game's first frame.
async function start(page, port, options, files = {}) {
  const query = ['--trace', TRACE, ...options].map((option) => 'arg=' + encodeURIComponent(option)).join('&');
  await page.goto(`http://127.0.0.1:${port}/?${query}`, { waitUntil: 'load', timeout: LONG_WAIT_MS });
  await page.waitForSelector('#start', { visible: true, timeout: LONG_WAIT_MS });
  await page.evaluate((files) => {
    for (const [file, text] of Object.entries(files)) FS.writeFile(file, text);
  }, files);
  const tapped = Date.now();
  await page.tap('#start');
  const first = await waitForRow(page, (row) => row.frame >= 1);
  return first ? Date.now() - tapped : null;
}

async function swipe(page, fromY, toY) {
  const x = PHONE.width / 2;
  await page.touchscreen.touchStart(x, fromY);
  for (let step = 1; step <= 6; ++step) {
    await page.touchscreen.touchMove(x, fromY + ((toY - fromY) * step) / 6);
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
}

// Starts the local service host on a free loopback port; resolves to it and its address.
function startServices(binary, folder) {
  return new Promise((done, fail) => {
    const host = spawn(binary, ['--port', '0', '--data-dir', folder], { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    const timer = setTimeout(() => { host.kill(); fail(new Error('the service host did not start')); }, 20000);
    host.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(output);
      if (found) { clearTimeout(timer); done({ host, address: found[1] }); }
    });
    host.on('error', fail);
  });
}

// Figures of a screenshot, read in the page: how many colours it has, how many near-white pixels
// lie in each of `boxes` (CSS pixels), and how many of the jewel icon's.
async function lookAt(page, name, boxes) {
  const png = await page.screenshot({ encoding: 'base64' });
  if (shotFolder) writeFileSync(join(shotFolder, `${name}.png`), Buffer.from(png, 'base64'));
  return page.evaluate(async (data, boxes, scale) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    const white = boxes.map(([left, top, right, bottom]) => {
      let count = 0;
      for (let y = top * scale; y < bottom * scale; ++y) {
        for (let x = left * scale; x < right * scale; ++x) {
          const i = 4 * (y * image.width + x);
          if (pixels[i] > 245 && pixels[i + 1] > 245 && pixels[i + 2] > 245) ++count;
        }
      }
      return count;
    });
    // The jewel icon of the HUD's counter (top right): bright cyan.
    let jewel = 0;
    for (let y = 40 * scale; y < 80 * scale; ++y) {
      for (let x = 274 * scale; x < 320 * scale; ++x) {
        const i = 4 * (y * image.width + x);
        if (pixels[i] < 150 && pixels[i + 1] > 190 && pixels[i + 2] > 220) ++jewel;
      }
    }
    return { colours: colours.size, white, jewel };
  }, png, boxes, PHONE.deviceScaleFactor);
}

const profile = mkdtempSync(join(tmpdir(), 'velloway-chromium-'));
const server = await serve(buildFolder);
const port = server.address().port;
const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  // WebGL on the CPU, as a phone without a usable GPU driver would get it.
  '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, timeout: LONG_WAIT_MS });
const figures = {};
try {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile Safari/537.36' });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (/WebGL: |GL_INVALID/.test(message.text())) errors.push(message.text());
  });

  // A first visit: a touch drag starts level 1 and plays it.
  figures.firstFrameMs = await start(page, port, []);
  check(figures.firstFrameMs !== null, 'the game draws its first frame after the tap');
  // The canvas's pixels have the page's shape: fitted like a desktop window, they were a 9:16
  // picture stretched over the taller page.
  const canvas = await page.evaluate(() => {
    const element = document.getElementById('canvas');
    return { pixels: [element.width, element.height], page: [element.clientWidth, element.clientHeight],
      ratio: window.devicePixelRatio };
  });
  check(canvas.pixels.every((side, i) => Math.abs(side - canvas.page[i] * canvas.ratio) <= 1),
    `the canvas has the page's shape at its pixel ratio (${JSON.stringify(canvas)})`);
  // SwiftShader draws on the CPU: the page draws at ratio 1 there, whatever the phone's.
  check(canvas.ratio === 1, `a renderer on the CPU draws at pixel ratio 1 (${canvas.ratio})`);
  // What a phone needs to add the game to its home screen: a manifest with icons at their sizes.
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    return Promise.all(manifest.icons.map(async (icon) => {
      const image = new Image();
      image.src = new URL(icon.src, document.baseURI).href;
      await image.decode().catch(() => {});
      return { sizes: icon.sizes, loaded: `${image.naturalWidth}x${image.naturalHeight}` };
    }));
  });
  check(icons.length >= 2 && icons.every((icon) => icon.sizes === icon.loaded) &&
    icons.some((icon) => icon.sizes === '512x512'), `the manifest's icons load at their sizes (${JSON.stringify(icons)})`);
  const lobby = await waitForRow(page, (row) => row.kind === 'scene' && row.name === 'Game');
  check(lobby !== null, 'the game scene loads');
  await sleep(1500);
  // Before the first drag the HUD shows the sound and star buttons, white glyphs on light discs;
  // they (and the jewel icon) vanish when WebGL refuses the icons' smaller levels.
  const ready = await lookAt(page, 'ready', [[14, 36, 58, 82], [14, 90, 58, 136]]);
  check(ready.white.every((count) => count > 40), `the HUD's sound and star icons show (${ready.white} white pixels)`);
  await swipe(page, 640, 520);
  const started = await waitForRow(page, (row) => row.kind === 'app_event' && row.name === 'LEVEL_STARTED', 15000);
  check(started !== null && started.params.LEVEL_NUMBER === 0, 'a touch drag starts level 1');
  const level = await lookAt(page, 'level', []);
  check(level.colours > 40, `the level's screenshot is not blank (${level.colours} colours)`);
  check(level.jewel > 40, `the HUD's jewel icon shows (${level.jewel} jewel pixels)`);
  for (let i = 0; i < 6; ++i) {
    await swipe(page, 560 + (i % 2) * 80, 640 - (i % 2) * 80);
    await sleep(300);
  }
  check((await traceRows(page)).some((row) => row.type === 'ON_SWIPE_INPUT'), 'the drags reach the runner as swipes');
  // The runner meets an obstacle or the goal: the result popup.
  const popup = await waitForRow(page, (row) => row.kind === 'popup' && row.action === 'open');
  check(popup !== null, 'a popup opens during level 1');
  // The card grows in over a few frames, and a loaded machine draws few of them a second: look
  // until it shows, for a bounded while, instead of once after a fixed pause.
  let popupShot = null;
  for (let look = 0; look < 12; ++look) {
    await sleep(look === 0 ? 400 : 250);
    popupShot = await lookAt(page, 'popup', [[80, 300, 310, 560]]);
    if (popupShot.colours > 40 && popupShot.white[0] > 2000) break;
  }
  check(popupShot.colours > 40 && popupShot.white[0] > 2000,
    `the popup's screenshot is not blank and shows its card (${popupShot.colours} colours)`);

  // The bot clears a level; a reload then starts at the next one with the jewels it had.
  await start(page, port, ['--autoplay', '--levels', '1']);
  const cleared = await waitForRow(page, (row) => row.kind === 'app_event' && row.name === 'LEVEL_CLEARED');
  check(cleared !== null, 'the bot clears a level in the page');
  await sleep(2000);
  await start(page, port, []);
  await waitForRow(page, (row) => row.kind === 'scene' && row.name === 'Game');
  await sleep(1500);
  await swipe(page, 640, 520);
  const again = await waitForRow(page, (row) => row.kind === 'app_event' && row.name === 'LEVEL_STARTED', 15000);
  check(again !== null && cleared !== null && again.params.LEVEL_NUMBER === cleared.params.LEVEL_NUMBER + 1 &&
    again.params.PLAYER_JEWEL_AMOUNT_BEFORE === cleared.params.PLAYER_JEWEL_AMOUNT_AFTER,
  'after a reload the next level starts with the jewels saved');

  // The steady frame time in Chromium, from the page's own frame clock, over two seconds.
  figures.frameMs = await page.evaluate(() => new Promise((done) => {
    const times = [];
    const step = (now) => {
      times.push(now);
      if (times.length < 121) requestAnimationFrame(step);
      else done((times[times.length - 1] - times[0]) / (times.length - 1));
    };
    requestAnimationFrame(step);
  }));
  if (process.env.SERVICES) {
    // The page against the local service host: the launch message reaches it, and its answer
    // reaches the game (the host lets loopback pages read it).
    const services = await startServices(process.env.SERVICES, join(profile, 'services'));
    try {
      const settings = JSON.stringify({ LogServerURL: services.address, PolicyServerURL: services.address });
      await start(page, port, ['--settings', '/tmp/services.json'], { '/tmp/services.json': settings });
      const answered = await waitForRow(page, (row) => row.kind === 'http_done', 30000);
      check(answered !== null && answered.status === 200 && answered.error === 'none',
        `a request of the page reaches the local service host (${JSON.stringify(answered)})`);
    } finally {
      services.host.kill();
    }
  }

  // Offline play: the service worker kept the build's files (it runs on 127.0.0.1, a secure
  // context); with the server stopped, a reload still starts the game.
  const controlled = await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null),
    new Promise((done) => setTimeout(() => done(false), 20000))]));
  check(controlled, 'the service worker controls the page');
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
  const offline = await start(page, port, []).catch(() => null);
  const offlineGame = offline !== null && await waitForRow(page, (row) => row.kind === 'scene' && row.name === 'Game');
  check(Boolean(offlineGame), 'with the server stopped the page starts the game from the service worker\'s copy');

  check(errors.length === 0, `no page errors or WebGL complaints (${errors.slice(0, 3).join(' | ')})`);
} finally {
  await browser.close();
  if (server.listening) server.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(`page-test: first frame ${figures.firstFrameMs} ms after the tap, ${figures.frameMs?.toFixed(1)} ms a frame`);
if (failures.length) {
  console.error(`page-test: ${failures.length} failed`);
  process.exit(1);
}
