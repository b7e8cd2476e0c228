// The browser build's steady frame time in headless Chromium (SwiftShader WebGL2, on the CPU) at a
// phone's viewport, for each pixel ratio asked for: the bot plays from level 1 and the page's own
// requestAnimationFrame clock is read for a few seconds once the level runs. The page's pixel
// ratio caps are lifted for the run, so every ratio is drawn at its full size.
// usage: node bench/web_frame_time.mjs [BUILD_WEB_FOLDER] (RATIOS="1 1.5 2 3", RUNS=3, SECONDS=4)
import { createRequire } from 'node:module';
import { mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from '../tests/web/serve.mjs';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const buildFolder = resolve(process.argv[2] || 'build/web');
const ratios = (process.env.RATIOS || '1 1.5 2 3').split(/\s+/).filter(Boolean).map(Number);
const runs = Number(process.env.RUNS || 3);
const seconds = Number(process.env.SECONDS || 4);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const TRACE = '/tmp/trace.jsonl';
const WAIT_MS = 90000;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The build's files, with a page whose cap lets every ratio through.
const page = mkdtempSync(join(tmpdir(), 'velloway-frames-'));
for (const name of readdirSync(buildFolder)) {
  if (name !== 'index.html') symlinkSync(join(buildFolder, name), join(page, name));
}
const html = readFileSync(join(buildFolder, 'index.html'), 'utf8');
const caps = /const (SOFTWARE_)?PIXEL_RATIO_CAP = [\d.]+;/g;
if ((html.match(caps) || []).length !== 2) throw new Error('index.html has not the two pixel ratio caps to lift');
const uncapped = html.replace(caps, (_, software) => `const ${software || ''}PIXEL_RATIO_CAP = 16;`);
writeFileSync(join(page, 'index.html'), uncapped);

async function levelRuns(tab) {
  const until = Date.now() + WAIT_MS;
  while (Date.now() < until) {
    const text = await tab.evaluate((file) => {
      try { return FS.readFile(file, { encoding: 'utf8' }); } catch { return ''; }
    }, TRACE);
    if (text.includes('"LEVEL_STARTED"')) return true;
    await sleep(250);
  }
  return false;
}

function percentile(sorted, fraction) {
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

const server = await serve(page);
const port = server.address().port;
const profile = mkdtempSync(join(tmpdir(), 'velloway-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, timeout: WAIT_MS });
try {
  console.log('ratio  canvas       run  median ms  mean ms  p90 ms  frames >20 ms');
  for (let run = 1; run <= runs; ++run) {
    for (const ratio of ratios) {
      // A fresh profile of its own each time: every run starts at level 1 with no saves.
      const context = await browser.createBrowserContext();
      const tab = await context.newPage();
      await tab.emulate({
        viewport: { width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true, hasTouch: true },
        userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile Safari/537.36',
      });
      const query = ['--trace', TRACE, '--autoplay', '--levels', '20']
        .map((option) => 'arg=' + encodeURIComponent(option)).join('&');
      await tab.goto(`http://127.0.0.1:${port}/?${query}`, { waitUntil: 'load', timeout: WAIT_MS });
      await tab.waitForSelector('#start', { visible: true, timeout: WAIT_MS });
      await tab.tap('#start');
      if (!(await levelRuns(tab))) throw new Error(`level 1 did not start at pixel ratio ${ratio}`);
      await sleep(1000);
      const figures = await tab.evaluate((seconds) => new Promise((done) => {
        const times = [];
        const step = (now) => {
          times.push(now);
          if (now - times[0] < seconds * 1000) requestAnimationFrame(step);
          else {
            const canvas = document.getElementById('canvas');
            done({ times, size: `${canvas.width}x${canvas.height}` });
          }
        };
        requestAnimationFrame(step);
      }), seconds);
      const gaps = figures.times.slice(1).map((time, i) => time - figures.times[i]);
      const sorted = [...gaps].sort((a, b) => a - b);
      const mean = gaps.reduce((sum, gap) => sum + gap, 0) / gaps.length;
      const slow = gaps.filter((gap) => gap > 20).length / gaps.length;
      console.log(`${String(ratio).padEnd(6)} ${figures.size.padEnd(12)} ${String(run).padEnd(4)} ` +
        `${percentile(sorted, 0.5).toFixed(1).padStart(9)}  ${mean.toFixed(1).padStart(7)}  ` +
        `${percentile(sorted, 0.9).toFixed(1).padStart(6)}  ${(100 * slow).toFixed(0).padStart(5)} %`);
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(page, { recursive: true, force: true });
}
