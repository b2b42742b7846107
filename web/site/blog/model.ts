import type { BlogPost } from "@/content/blog";

/**
 * What the blog list does with the posts, apart from showing them: the tag
 * list, the filter, the pages of six and the dates. Kept free of React so the
 * rules can be tested on their own.
 */

export const POSTS_PER_PAGE = 6;

/** Everyday words that count as tags when a post's English title or description uses them. */
const TOPIC_WORDS = ["writing", "characters", "worldbuilding", "plot", "dialogue", "editing", "romance", "description", "tips", "guide"];

/** A post's title or description in the interface language when the post has it, else in English. */
export function chooseText(text: { en: string; es: string }, language: string): string {
  return language === "es" ? text.es || text.en : text.en;
}

/** Every post's own tags and the topic words some post mentions, in character-code order. */
export function blogTags(posts: readonly BlogPost[]): string[] {
  const tags = new Set<string>();
  for (const post of posts) for (const tag of post.tags) tags.add(tag);
  for (const word of TOPIC_WORDS) {
    if (posts.some((post) => `${post.title.en} ${post.description.en}`.toLowerCase().includes(word))) tags.add(word);
  }
  // Plain code-unit order, not locale order: capitalised tags come first.
  return [...tags].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

function mentions(post: BlogPost, language: string, needle: string): boolean {
  const lower = needle.toLowerCase();
  return chooseText(post.title, language).toLowerCase().includes(lower) || chooseText(post.description, language).toLowerCase().includes(lower);
}

/** The posts the list shows for a search text and a tag ("" for none). */
export function filterPosts(posts: readonly BlogPost[], search: string, tag: string, language: string): BlogPost[] {
  return posts.filter((post) => {
    if (search !== "" && !mentions(post, language, search)) return false;
    if (tag === "") return true;
    const lowerTag = tag.toLowerCase();
    return post.tags.some((own) => own.toLowerCase() === lowerTag) || mentions(post, language, tag);
  });
}

export interface BlogPage {
  /** Pages in all (0 when nothing is listed). */
  pageCount: number;
  /** The posts on the requested page. */
  posts: BlogPost[];
  /** 1-based position of the page's first and last post, both 0 when nothing is listed. */
  first: number;
  last: number;
}

export function pageOf(listed: readonly BlogPost[], page: number): BlogPage {
  const pageCount = Math.ceil(listed.length / POSTS_PER_PAGE);
  const start = (page - 1) * POSTS_PER_PAGE;
  const posts = listed.slice(start, start + POSTS_PER_PAGE);
  return { pageCount, posts, first: posts.length ? start + 1 : 0, last: posts.length ? start + posts.length : 0 };
}

/** Up to two tags of the list that the post's lower-cased title or description contains. */
export function cardTags(post: BlogPost, tags: readonly string[], language: string): string[] {
  const text = `${chooseText(post.title, language)} ${chooseText(post.description, language)}`.toLowerCase();
  return tags.filter((tag) => text.includes(tag.toLowerCase())).slice(0, 2);
}

/**
 * A publication date ("YYYY-MM-DD") in the long form of the language. The
 * date is a calendar date, not an instant, so it is formatted in UTC from its
 * own parts: a reader west of Greenwich must not see the day before.
 */
export function formatBlogDate(date: string, language: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(date);
  if (!match) return date;
  const instant = Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return new Intl.DateTimeFormat(language === "es" ? "es-ES" : "en-US", { year: "numeric", month: "long", day: "numeric", timeZone: "UTC" }).format(instant);
}

/** A tag as the selector shows it: its first letter in upper case. */
export function tagLabel(tag: string): string {
  return tag.charAt(0).toUpperCase() + tag.slice(1);
}
