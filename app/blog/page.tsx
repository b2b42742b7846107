import { blogPosts } from "@/content/blog";
import { blogIndexMetadata, BlogIndexPage } from "@/web/site";

export const metadata = blogIndexMetadata(blogPosts.length);

export default function Page() {
  return <BlogIndexPage />;
}
