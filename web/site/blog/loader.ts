import type { BlogPost } from "@/content/blog";

/**
 * `BlogLoader`: the blog's texts are loaded with the first blog page that
 * needs them, never with the rest of the site. Failures are logged and give
 * an empty answer, so a page shows its empty state instead of breaking.
 */
function loadContent() {
  return import("@/content/blog");
}

export async function loadBlogPosts(): Promise<readonly BlogPost[]> {
  try {
    return (await loadContent()).blogPosts;
  } catch (error) {
    console.error("Error loading blog posts:", error);
    return [];
  }
}

export async function loadBlogPost(slug: string): Promise<BlogPost | null> {
  try {
    return (await loadContent()).getBlogPost(slug);
  } catch (error) {
    console.error("Error loading blog post:", error);
    return null;
  }
}

/** The post's Markdown in `language`, the English text when the post has none in it. */
export async function loadBlogPostContent(slug: string, language = "en"): Promise<string> {
  try {
    const content = await loadContent();
    return content.getBlogPostContent(slug, language) || content.getBlogPostContent(slug, "en");
  } catch (error) {
    console.error("Error loading blog content:", error);
    return "";
  }
}
