// Serves a published blog on 127.0.0.1, opens every page in Debian's chromium with axe-core
// injected, and runs the Nu HTML checker over every page: any axe violation or Nu error fails,
// and so does a page that asks for something the site does not have or scrolls sideways.
// Requests for the blog's own web address (SITE_URL) are answered from the folder too.
//   node check-site.mjs PUBLISHED_FOLDER SITE_URL [SCREENSHOT_FOLDER]
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFileSync, readdirSync, statSync, mkdirSync, existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const [folder, site, shots] = process.argv.slice(2);
if (!folder || !site) {
  console.error('usage: node check-site.mjs PUBLISHED_FOLDER SITE_URL [SCREENSHOT_FOLDER]');
  process.exit(2);
}
const root = path.resolve(folder);
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

function pagesOf(dir, prefix = '') {
  const found = [];
  for (const name of readdirSync(dir).sort()) {
    const full = path.join(dir, name);
    if (statSync(full).isDirectory()) found.push(...pagesOf(full, prefix + name + '/'));
    else if (name.endsWith('.htm')) found.push(prefix + name);
  }
  return found;
}

// One page of each kind, for the narrow-screen run and the screenshots.
function kindOf(page) {
  if (page === 'index.htm') return 'start';
  if (/^page\d+\.htm$/.test(page)) return 'older';
  if (page === '404.htm') return 'missing';
  if (page === 'archive/index.htm') return 'archive';
  if (/^archive\/\d+\/index\.htm$/.test(page)) return 'year';
  if (/^archive\/\d+\/\d\d\.htm$/.test(page)) return 'month';
  return 'entry';
}

const types = { '.htm': 'text/html; charset=utf-8', '.css': 'text/css', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.xml': 'application/xml', '.txt': 'text/plain' };
// What the server answers for a path below the blog's folder.
function answer(wanted) {
  const file = path.resolve(root, decodeURIComponent(wanted).replace(/^\/+/, '') || 'index.htm');
  if (!file.startsWith(root + path.sep) || !existsSync(file) || !statSync(file).isFile()) {
    const missing = path.join(root, '404.htm');
    return { status: 404, contentType: types['.htm'], body: existsSync(missing) ? readFileSync(missing) : 'not found' };
  }
  return { status: 200, contentType: types[path.extname(file)] || 'application/octet-stream', body: readFileSync(file) };
}
const server = createServer((request, response) => {
  const { status, contentType, body } = answer(new URL(request.url, 'http://x').pathname);
  response.writeHead(status, { 'content-type': contentType });
  response.end(body);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const pages = pagesOf(root);
const failures = [];
const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--no-first-run'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: browserPath, headless: true, args });
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
try {
  const tab = await browser.newPage();
  const errors = [];
  tab.on('pageerror', (error) => errors.push(String(error)));
  await tab.setRequestInterception(true);
  tab.on('request', (request) => {
    const url = request.url();
    if (url.startsWith(site)) return request.respond(answer(new URL(url).pathname.slice(new URL(site).pathname.length)));
    if (url.startsWith(base) || url.startsWith('data:')) return request.continue();
    errors.push(`asks for ${url}, outside the site`);
    return request.abort();
  });
  // The browser's own favicon request is not the page's.
  tab.on('response', (response) => {
    if (response.status() >= 400 && !response.url().endsWith('/favicon.ico') && !response.url().includes('no/such/page'))
      errors.push(`${response.url()}: HTTP ${response.status()}`);
  });
  const seenKinds = new Set();
  for (const page of pages) {
    const kind = kindOf(page);
    const widths = seenKinds.has(kind) ? [1280] : [1280, 390];
    seenKinds.add(kind);
    for (const width of widths) {
      await tab.setViewport({ width, height: 900 });
      errors.length = 0;
      const answer = await tab.goto(base + page, { waitUntil: 'load' });
      if (answer.status() !== 200) failures.push(`${page}: HTTP ${answer.status()}`);
      // The page must not need to scroll sideways.
      const overflow = await tab.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      if (overflow > 0) failures.push(`${page} at ${width} px: ${overflow} px wider than the window`);
      await tab.evaluate(axeSource);
      const result = await tab.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
      for (const violation of result.violations) {
        const where = violation.nodes.map((node) => node.target.join(' ')).slice(0, 3).join(', ');
        failures.push(`${page} at ${width} px: axe ${violation.id} (${violation.nodes.length}): ${violation.help} [${where}]`);
      }
      for (const error of errors) failures.push(`${page}: ${error}`);
      if (shots && widths.length === 2) {
        mkdirSync(shots, { recursive: true });
        await tab.screenshot({ path: path.join(shots, `${kind}-${width}.png`), fullPage: true });
      }
    }
  }
  // A page that does not exist answers with the "not found" page, which must work from any depth.
  if (!existsSync(path.join(root, '404.htm'))) failures.push('no 404.htm');
  const missing = await tab.goto(base + 'no/such/page.htm', { waitUntil: 'load' });
  const style = await tab.evaluate(() => getComputedStyle(document.querySelector('.site-header') || document.body).backgroundColor);
  if (missing.status() !== 404) failures.push(`missing page: HTTP ${missing.status()}`);
  if (style === 'rgba(0, 0, 0, 0)') failures.push('missing page: its stylesheet did not load from a deeper address');
} finally {
  await browser.close();
  server.close();
}

const vnu = require.resolve('vnu-jar/build/dist/vnu.jar');
const checked = spawnSync('java', ['-jar', vnu, '--format', 'json', '--errors-only', ...pages.map((page) => path.join(root, page))],
  { encoding: 'utf8', maxBuffer: 64 << 20 });
if (checked.error) failures.push(`Nu checker did not run: ${checked.error.message}`);
const report = JSON.parse(checked.stderr || checked.stdout || '{"messages":[]}');
for (const message of report.messages) {
  if (message.type === 'error' || message.subType === 'fatal')
    failures.push(`${path.relative(root, new URL(message.url).pathname)}:${message.lastLine}: Nu: ${message.message}`);
}

console.log(`${pages.length} pages checked in chromium (axe-core) and with the Nu checker`);
if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
