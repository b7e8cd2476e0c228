// The game's HTTP client on the page's fetch, in Debian's headless Chromium, against the project's
// own service host on loopback (another origin than the page, as the game has it): answers, error
// statuses, time-outs, cancellation, the cap, redirects, completions only in the client's poll and
// its trace rows; and requests started as the page goes away still reach the host (keepalive).
// usage: SERVICES=velloway-services node http_test.mjs BUILD_WEB_FOLDER
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

const buildFolder = process.argv[2] || 'build/web';
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const SERVICES = process.env.SERVICES;
// Every wait is bounded: a page or host that hangs fails the test instead of the run.
const WAIT_MS = 30000;

const failures = [];
function check(condition, what) {
  console.log(`${condition ? 'ok' : 'FAILED'}: ${what}`);
  if (!condition) failures.push(what);
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Starts the service host on a free loopback port with `options`; its address and every request
// line it prints.
function startHost(folder, options = []) {
  return new Promise((done, fail) => {
    const host = spawn(SERVICES, ['--port', '0', '--data-dir', folder, ...options], { stdio: ['ignore', 'pipe', 'inherit'] });
    const lines = [];
    let output = '';
    const timer = setTimeout(() => { host.kill(); fail(new Error('the service host did not start')); }, 20000);
    host.stdout.on('data', (chunk) => {
      output += chunk;
      const parts = output.split('\n');
      output = parts.pop();
      lines.push(...parts);
      const found = lines.map((line) => /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(line)).find(Boolean);
      if (found && !host.address) {
        host.address = found[1];
        clearTimeout(timer);
        done({ host, address: found[1], lines });
      }
    });
    host.on('error', fail);
  });
}

// A loopback port nothing listens on.
function closedPort() {
  return new Promise((done) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

async function waitForLine(lines, test, limit) {
  const until = Date.now() + limit;
  while (Date.now() < until) {
    if (lines.some(test)) return true;
    await sleep(100);
  }
  return false;
}

if (!SERVICES) {
  console.error('http-test: SERVICES must name the service host binary');
  process.exit(1);
}
const profile = mkdtempSync(join(tmpdir(), 'velloway-http-'));
const server = await serve(buildFolder);
const probePage = `http://127.0.0.1:${server.address().port}/tests/http-probe.html`;
const hosts = [];
const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${join(profile, 'chromium')}`,
  // A page left is unloaded, as a phone does with a page it has no room for, rather than kept
  // whole in the back-forward cache with its requests running.
  '--disable-features=BackForwardCache'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, timeout: WAIT_MS });

async function openProbe(connectSeconds = 5, totalSeconds = 15, capBytes = 4 << 20) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
  await page.goto(probePage, { waitUntil: 'load', timeout: WAIT_MS });
  await page.waitForFunction(() => window.probe, { timeout: WAIT_MS });
  await page.evaluate((c, t, b) => window.probe.open(c, t, b), connectSeconds, totalSeconds, capBytes);
  return page;
}

try {
  const normal = await startHost(join(profile, 'normal'));
  const slow = await startHost(join(profile, 'slow'), ['--delay-ms', '3000']);
  const redirecting = await startHost(join(profile, 'redirect'), ['--redirect', '307']);
  hosts.push(normal, slow, redirecting);
  const nowhere = `http://127.0.0.1:${await closedPort()}/reachability`;

  // How requests end, one table: [what, method, url, body, content type, time-out, what must come].
  const cases = [
    ['a GET is answered, its headers readable', 'GET', `${normal.address}/reachability`, '', '', 0,
      (end) => end.status === 200 && end.error === 'none' && end.body === 'velloway-reachable' && end.contentType === 'text/plain'],
    ['a form POST is answered', 'POST', `${normal.address}/tamblin_ng/`, 'reqData=%7B%22a%22%3A1%7D',
      'application/x-www-form-urlencoded', 0, (end) => end.status === 200 && end.body === '{"result":"success"}'],
    ['a JSON POST (preflighted) is answered', 'POST', `${normal.address}/game/Login`, '{}', 'application/json', 0,
      (end) => end.error === 'none' && end.status > 0],
    ['an error status is an answer, not an error', 'GET', `${normal.address}/no-such-endpoint`, '', '', 0,
      (end) => end.status === 404 && end.error === 'none' && end.body.includes('no such endpoint')],
    ['a slow answer times out at the request\'s time-out', 'GET', `${slow.address}/reachability`, '', '', 0.4,
      (end) => end.status === 0 && end.error === 'timed-out' && /before an answer came/.test(end.errorText)],
    ['no server: an error, the request never answered', 'GET', nowhere, '', '', 0,
      (end) => end.status === 0 && end.error === 'error' && /could not reach/.test(end.errorText)],
    ['a GET follows a redirect on its own server', 'GET', `${redirecting.address}/reachability`, '', '', 0,
      (end) => end.status === 200 && end.body === 'velloway-reachable'],
    ['a POST does not follow a redirect', 'POST', `${redirecting.address}/tamblin_ng/`, 'reqData=%7B%7D',
      'application/x-www-form-urlencoded', 0, (end) => end.status === 0 && end.error === 'error' && /redirect/.test(end.errorText)],
    ['a body past the keepalive budget still goes', 'POST', `${normal.address}/large-body`, 'x'.repeat(70 * 1024),
      'text/plain', 0, (end) => end.status === 413 && end.error === 'none'],
  ];
  const page = await openProbe();
  const started = Date.now();
  const ids = await page.evaluate((cases) => cases.map(([, method, url, body, type, total]) =>
    window.probe.send(method, url, body, type, total)), cases);
  const ends = await page.evaluate((ids, limit) => window.probe.settle(ids, limit), ids, WAIT_MS);
  cases.forEach(([what, , , , , , expected], i) => {
    const end = ends[ids[i]];
    check(end !== undefined && expected(end), `${what} (${JSON.stringify(end)?.slice(0, 160)})`);
  });
  check(Date.now() - started < 2500, `the time-out ends the request before the slow host answers (${Date.now() - started} ms for all)`);

  // Completions come only from the client's poll; cancelled requests never complete.
  const quiet = await page.evaluate(async (fast, slowUrl) => {
    const answered = window.probe.send('GET', fast);
    const cancelled = window.probe.send('GET', slowUrl);
    await new Promise((done) => setTimeout(done, 500));
    const before = { ended: window.probe.report().ends[answered] !== undefined, pending: window.probe.pending(answered) };
    window.probe.cancel(cancelled);
    const ends = await window.probe.settle([answered], 5000);
    // Past the slow host's answer: a cancelled request stays silent.
    await new Promise((done) => setTimeout(done, 3300));
    window.probe.poll();
    return { answered, cancelled, before, ends: window.probe.report().ends, trace: window.probe.report().trace,
      stillPending: window.probe.pending(cancelled) };
  }, `${normal.address}/reachability`, `${slow.address}/reachability?cancelled`);
  check(!quiet.before.ended && quiet.before.pending === 1, 'an answer that came waits for the client\'s poll');
  // Whether the answer arrived is the table's business above; here only who delivers it counts: on a
  // loaded machine the browser has been seen to fail this one fetch ("Failed to fetch").
  check(quiet.ends[quiet.answered] !== undefined, `the poll then delivers it (${JSON.stringify(quiet.ends[quiet.answered])})`);
  check(quiet.ends[quiet.cancelled] === undefined && quiet.stillPending === 0, 'a cancelled request never completes');
  const done = quiet.trace.filter((row) => row.kind === 'http_done');
  const cancelledRow = done.find((row) => row.id === quiet.cancelled);
  check(cancelledRow?.error === 'aborted' && cancelledRow?.status === 0, `the cancellation's trace row (${JSON.stringify(cancelledRow)})`);
  const allIds = [...ids, quiet.answered, quiet.cancelled];
  const trace = quiet.trace;
  check(allIds.every((id) => trace.some((row) => row.kind === 'http' && row.id === id) &&
    trace.filter((row) => row.kind === 'http_done' && row.id === id).length === 1),
  'every request writes one start row and one end row');
  const timedOutRow = done.find((row) => row.id === ids[4]);
  check(timedOutRow?.error === 'timed-out' && timedOutRow?.bytes === 0, `the time-out's trace row (${JSON.stringify(timedOutRow)})`);
  await page.close();

  // The cap: an answer longer than the client takes is an error, not a cut answer.
  const small = await openProbe(5, 15, 8);
  const capped = await small.evaluate(async (url) => {
    const id = window.probe.send('GET', url);
    return (await window.probe.settle([id], 10000))[id];
  }, `${normal.address}/reachability`);
  check(capped?.status === 0 && capped?.error === 'error' && capped?.errorText === 'answer larger than 8 bytes',
    `an answer past the cap fails the request (${JSON.stringify(capped)})`);
  await small.close();

  // The page goes away while its requests wait for a connection: another page's six slow
  // requests hold every connection the browser opens to the slow host, so the requests sent just
  // before the page goes, and from its pagehide and visibilitychange handlers, are still queued
  // in the browser when the page is gone. Only keepalive lets them go on and reach the host.
  const holder = await openProbe();
  let busy = 0;
  async function holdConnections() {
    busy += 6;
    await holder.evaluate((base, from) => {
      for (let i = from; i < from + 6; ++i) window.probe.send('GET', `${base}/busy/${i}`);
    }, slow.address, busy - 6);
    await waitForLine(slow.lines, () => slow.lines.filter((line) => line.startsWith('GET /busy/')).length >= busy, 5000);
  }
  const leaving = await openProbe();
  await holdConnections();
  await leaving.evaluate((base) => {
    addEventListener('pagehide', () => {
      window.probe.send('POST', `${base}/leaving/pagehide`, 'marker=pagehide', 'application/x-www-form-urlencoded');
      window.probe.send('POST', `${base}/leaving/pagehide-json`, '{"marker":"json"}', 'application/json');
    });
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') {
        window.probe.send('POST', `${base}/leaving/hidden`, 'marker=hidden', 'application/x-www-form-urlencoded');
      }
    });
    window.probe.send('POST', `${base}/leaving/before`, 'marker=before', 'application/x-www-form-urlencoded');
  }, slow.address);
  await leaving.goto('about:blank', { timeout: WAIT_MS });
  for (const path of ['before', 'pagehide', 'pagehide-json', 'hidden']) {
    const reached = await waitForLine(slow.lines, (line) => line.startsWith(`POST /leaving/${path} `), 8000);
    check(reached, `a request sent ${path === 'before' ? 'just before the page goes' : `from ${path}`} reaches the host`);
  }
  // The same when the tab is closed.
  const closing = await openProbe();
  await holdConnections();
  await closing.evaluate((base) => {
    addEventListener('pagehide', () => {
      window.probe.send('POST', `${base}/closing/pagehide`, 'marker=closed', 'application/x-www-form-urlencoded');
    });
  }, slow.address);
  await closing.close({ runBeforeUnload: false });
  check(await waitForLine(slow.lines, (line) => line.startsWith('POST /closing/pagehide '), 8000),
    'a request sent from pagehide as the tab closes reaches the host');
} finally {
  await browser.close();
  server.close();
  for (const { host } of hosts) host.kill();
  rmSync(profile, { recursive: true, force: true });
}
if (failures.length) {
  console.error(`http-test: ${failures.length} failed`);
  process.exit(1);
}
console.log('http-test: every check passed');
