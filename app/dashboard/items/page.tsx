import { ItemsPage } from "@/web/story-bible";

export default function Page() {
  return <ItemsPage />;
}
