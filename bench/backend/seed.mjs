// Seeds a running backend for the load runs: one account, one project with
// 20 chapters of about 2 KB, and prints KEY=value lines for run.sh.
const [url, key] = process.argv.slice(2);
const headers = { apikey: key, 'content-type': 'application/json' };
const email = `bench-${Date.now()}@example.com`;
let res = await fetch(`${url}/auth/v1/signup`, { method: 'POST', headers, body: JSON.stringify({ email, password: 'bench-password' }) });
const session = await res.json();
const auth = { ...headers, authorization: `Bearer ${session.access_token}`, prefer: 'return=representation', accept: 'application/vnd.pgrst.object+json' };
res = await fetch(`${url}/rest/v1/projects`, { method: 'POST', headers: auth, body: JSON.stringify({ user_id: session.user.id, title: 'Bench' }) });
const project = await res.json();
let chapter;
for (let i = 0; i < 20; i++) {
  const text = `<p>${'Lorem ipsum dolor sit amet, consectetur adipiscing elit. '.repeat(34)}</p>`;
  res = await fetch(`${url}/rest/v1/chapters`, { method: 'POST', headers: auth, body: JSON.stringify({ project_id: project.id, title: `Chapter ${i + 1}`, content: { text }, word_count: 300, order_index: i }) });
  chapter = await res.json();
}
console.log(`TOKEN=${session.access_token}`);
console.log(`PROJECT=${project.id}`);
console.log(`CHAPTER=${chapter.id}`);
